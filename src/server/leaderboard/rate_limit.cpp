#include "server/leaderboard/rate_limit.h"

#include <algorithm>

namespace slipline {

bool AddressRateLimit::Allow(const std::string& address, double now) {
    const std::scoped_lock lock(mutex_);
    auto found = buckets_.find(address);
    if (found == buckets_.end()) {
        if (static_cast<int>(buckets_.size()) >= maxAddresses) ForgetIdle(now);
        found = buckets_.emplace(address, Bucket{.tokens = double(burst), .filledAt = now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = std::min<double>(burst, bucket.tokens + (now - bucket.filledAt) * requestsPerSecond);
    bucket.filledAt = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void AddressRateLimit::ForgetIdle(double now) {
    // A full bucket is the same as a forgotten one.
    std::erase_if(buckets_, [&](const auto& entry) {
        return entry.second.tokens + (now - entry.second.filledAt) * requestsPerSecond >= burst;
    });
    // Under a flood from very many addresses, forgetting them all errs on the side of serving.
    if (static_cast<int>(buckets_.size()) >= maxAddresses) buckets_.clear();
}

}  // namespace slipline
