#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace slipline {

/// Lets each address make a burst of requests and then a steady number a second, so that one sender can't flood the
/// service. Safe to use from several threads.
class AddressRateLimit {
public:
    int burst = 40;                ///< Requests an address may make at once.
    double requestsPerSecond = 4;  ///< And then, on average.
    int maxAddresses = 10'000;     ///< Remembered at once; beyond that, the idle ones are forgotten.

    /// Counts one request, unless the address has none left. `now` is in seconds on any steady clock.
    bool Allow(const std::string& address, double now);

private:
    struct Bucket {
        double tokens = 0;
        double filledAt = 0;
    };

    void ForgetIdle(double now);

    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace slipline
