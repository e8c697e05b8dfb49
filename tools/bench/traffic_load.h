#pragma once

namespace slipline::bench {

/// How many cars to drive.
struct TrafficLoadOptions {
    int cars = 200;
    int smallCars = 50;  ///< The smaller run, to show how the cost grows.
    int steps = 500;     ///< Physics steps measured in each run, after two seconds of settling.
    int rounds = 3;      ///< Runs of each scene; the fastest counts.
};

/// Times one physics step of driving traffic cars on a flat box, beside the same number of Bullet's stock ray-cast
/// vehicles, and prints both, their ratio and how each grows from the small run to the large one. Answers 0 when the
/// traffic costs at most 2.5 times the stock vehicles and grows no faster than the number of cars.
int RunTrafficLoad(const TrafficLoadOptions& options);

}  // namespace slipline::bench
