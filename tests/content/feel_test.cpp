// The Feel table: how every player car must drive on the proving ground, at 30, 60 and 120 frames a second, from keys
// alone. Each row is one trial in a fresh application; the cars run side by side, one thread each.

#include <algorithm>
#include <deque>
#include <thread>

#include <fmt/format.h>

#include "content/cars/player_cars.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "test_drive.h"

namespace slipline::content {
namespace {

constexpr int kFrameRates[] = {30, 60, 120};
constexpr float kSlopeDegrees = 10;
constexpr Vec3 kSlopeMiddle{2000 + 20 + 98.48f, 17.36f, 0};  ///< On the slope's surface, halfway up.
constexpr float kWallFace = 2199;                            ///< z of the near face of the wall.
constexpr float kSettles = 2;                                ///< s after the handbrake before a drift is settled.
constexpr float kWidestDriftArc = 55;                        ///< m of radius.
constexpr float kConvincingTurn = 600;                       ///< Points: 1.3 s of sliding.
constexpr float kQuickerBy = 0.2f;                           ///< s from 0 to 100 km/h over the car before.

/// What a trial found: whether it held, the figures that say how well, and the one figure that ranks the cars.
struct Outcome {
    bool held = true;
    std::string figures;
    float measure = 0;

    void Require(bool condition, const std::string& why) {
        if (condition) return;
        held = false;
        figures += " [" + why + "]";
    }
};

struct Trial {
    std::size_t car;
    std::size_t cars;
    int fps;
};

using Row = Outcome (*)(const Trial&);

Outcome AtRest(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("rest");
    const Vec3 start = drive.Position();
    float shake = 0;
    drive.Run(30, [&] {
        shake = std::max({shake, Length(drive.body->Velocity()), Length(drive.body->AngularVelocity())});
        return false;
    });
    const float moved = Distance(start, drive.Position());
    Outcome outcome{.figures = fmt::format("moved {:.4f} m, shake {:.4f}", moved, shake)};
    outcome.Require(moved < 0.02f, "moves 0.02 m or more");
    outcome.Require(shake < 0.01f, "shakes");
    return outcome;
}

Outcome HandbrakeOnSlope(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("slope");
    // Facing up the slope, which rises along +x.
    const Quat tilt = AngleAxis(-kSlopeDegrees, kForward);
    drive.Hold(Key::Handbrake);
    drive.Place(kSlopeMiddle + tilt * Vec3{0, 0.02f, 0}, tilt * Yaw(90));
    drive.Run(2);
    const Vec3 start = drive.Position();
    drive.Run(30);
    const float moved = Distance(start, drive.Position());
    Outcome outcome{.figures = fmt::format("moved {:.3f} m", moved)};
    outcome.Require(moved < 0.1f, "rolls 0.1 m or more");
    return outcome;
}

Outcome Accelerate(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("accelerate");
    float offLine = 0;
    drive.Hold(Key::Throttle);
    const bool reached = drive.Run(20, [&] {
        offLine = std::max(offLine, std::abs(drive.Position().x));
        return drive.Speed() >= 100;
    });
    Outcome outcome{.figures = fmt::format("0-100 {:.2f} s, {:.2f} m off line", drive.time, offLine),
                    .measure = drive.time};
    outcome.Require(reached, "never reaches 100 km/h");
    outcome.Require(drive.time < 9, "slower than 9 s");
    if (trial.car == 0) outcome.Require(drive.time >= 6, "faster than 6 s");
    if (trial.car + 1 == trial.cars) outcome.Require(drive.time < 5.5f, "not under 5.5 s");
    outcome.Require(offLine < 0.5f, "leaves the line by 0.5 m");
    return outcome;
}

Outcome Brake(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("brake");
    if (!drive.ReachSpeed(100)) return {false, "never reaches 100 km/h"};
    drive.ReleaseAll();
    drive.Hold(Key::Brake);
    const Vec3 start = drive.Position();
    const float heading = drive.Heading();
    float offLine = 0;
    drive.Run(10, [&] {
        offLine = std::max(offLine, std::abs(drive.Position().x - start.x));
        return drive.Speed() < 1;
    });
    const float distance = Distance(start, drive.Position());
    const float turned = std::abs(DeltaAngle(heading, drive.Heading()));
    Outcome outcome{.figures =
                        fmt::format("100-0 {:.1f} m, {:.2f} m off line, turned {:.1f}°", distance, offLine, turned)};
    outcome.Require(distance < 60, "60 m or more");
    outcome.Require(offLine < 0.5f && turned < 3, "not straight");
    return outcome;
}

Outcome FullSteering(const Trial& trial, float kmh) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace(fmt::format("steer{}", kmh));
    if (!drive.ReachSpeed(kmh)) return {false, fmt::format("never reaches {} km/h", kmh)};
    const float heading = drive.Heading();
    drive.Hold(Key::Right);
    float slip = 0;
    drive.Run(3, [&] {
        slip = std::max(slip, std::abs(drive.SlipAngle()));
        return false;
    });
    const float turned = DeltaAngle(heading, drive.Heading());
    Outcome outcome{.figures = fmt::format("at {} turned {:.0f}° in 3 s, slip up to {:.1f}°", kmh, turned, slip)};
    outcome.Require(turned > 30, "hardly turns");
    outcome.Require(slip < 25, "slides 25° or more");
    return outcome;
}

Outcome FullSteering60(const Trial& trial) { return FullSteering(trial, 60); }
Outcome FullSteering120(const Trial& trial) { return FullSteering(trial, 120); }

/// How a driver works the steering keys through a drift, frame by frame.
enum class Driving {
    Held,            ///< Throttle and one steering key held all through.
    CounterSteered,  ///< Throttle held; steers against the slide when it grows, sees it 0.2 s late.
    Swung,           ///< Counter-steered, then the slide is thrown over to the other side.
};

/// Reaches 60 km/h on the drift preset, and pulls the handbrake for half a second with throttle and right held.
struct DriftStart {
    TestDrive drive;
    float worstSlip = 0;

    DriftStart(const Trial& trial, const std::string& name) : drive(trial.car, trial.fps, kDrift) {
        drive.Trace(name);
        drive.ReachSpeed(60);
        drive.Hold(Key::Right);
        drive.Hold(Key::Handbrake);
        Watch(0.5f);
        drive.Release(Key::Handbrake);
    }

    bool Watch(float seconds, const std::function<bool()>& each = {}) {
        return drive.Run(seconds, [&] {
            worstSlip = std::max(worstSlip, std::abs(drive.SlipAngle()));
            return each && each();
        });
    }
};

/// A driver who drifts by keys and sees the slide `delay` seconds late: holds the throttle and steers into a turn to
/// the `side` (+1 right); when the slide grows past `band[1]` degrees, steers against it until it is back under
/// `band[0]`.
class CounterSteerer {
public:
    CounterSteerer(TestDrive& drive, float delay) : drive_(drive), delay_(delay) {}

    int side = 1;
    float band[2] = {20, 35};

    void Drive() {
        seen_.push_back({drive_.time, drive_.SlipAngle()});
        while (seen_.size() > 1 && seen_[1].time <= drive_.time - delay_) seen_.pop_front();
        // In a slide to the right the car moves left of its nose: slip is negative.
        const float slide = -static_cast<float>(side) * seen_.front().slip;
        if (slide > band[1]) countering_ = true;
        if (slide < band[0]) countering_ = false;
        drive_.Hold(side > 0 ? Key::Right : Key::Left, !countering_);
        drive_.Hold(side > 0 ? Key::Left : Key::Right, countering_);
    }

private:
    struct Seen {
        float time, slip;
    };
    TestDrive& drive_;
    float delay_;
    bool countering_ = false;
    std::deque<Seen> seen_;
};

Outcome Drift(const Trial& trial, Driving driving) {
    DriftStart start(trial, driving == Driving::Held ? "drift" : driving == Driving::Swung ? "swing" : "counter");
    TestDrive& drive = start.drive;
    CounterSteerer driver(drive, 0.2f);
    const float began = drive.time;
    float firstCombo = -1;
    int swungTo = 0;
    float otherSide = 0;  ///< s slid the other way after the swing.
    float yawSum = 0, speedSum = 0;
    int settledFrames = 0;
    start.Watch(15, [&] {
        if (driving != Driving::Held) driver.Drive();
        if (drive.time - began > kSettles) {
            yawSum += drive.YawRate();
            speedSum += drive.GroundSpeed();
            ++settledFrames;
        }
        if (firstCombo < 0 && drive.combo.points >= 8000) firstCombo = drive.time - began;
        if (driving == Driving::Swung && firstCombo >= 0 && swungTo == 0) {
            swungTo = -1;
            driver.side = -1;
        }
        if (swungTo != 0 && drive.SlipAngle() > 12) otherSide += 1 / drive.app.framesPerSecond;
        return firstCombo >= 0 && (driving != Driving::Swung || otherSide > 1.5f);
    });
    Outcome outcome{.figures = fmt::format("combo of 8,000 after {:.1f} s, best {:.0f}, slip up to {:.0f}°", firstCombo,
                                           drive.combo.best, start.worstSlip)};
    outcome.Require(firstCombo >= 0, "no combo of 8,000 within 15 s");
    outcome.Require(start.worstSlip <= 70, "slides past 70°");
    if (driving == Driving::Held && settledFrames > 0) {
        // The circle that the settled slide runs on: its speed over its rate of turning.
        const float frames = static_cast<float>(settledFrames);
        const float radius = speedSum / frames / kMpsToKmh / std::max(std::abs(yawSum / frames) * kDegToRad, 1e-3f);
        outcome.figures += fmt::format(", on an arc of {:.0f} m", radius);
        outcome.Require(radius < kWidestDriftArc, "slides wide of an arc");
    }
    if (driving == Driving::Swung) {
        outcome.figures += fmt::format(", {:.1f} s on the other side", otherSide);
        outcome.Require(otherSide > 1.5f, "does not swing over");
    }
    return outcome;
}

Outcome DriftHeld(const Trial& trial) { return Drift(trial, Driving::Held); }
Outcome DriftCounterSteered(const Trial& trial) { return Drift(trial, Driving::CounterSteered); }
Outcome DriftSwung(const Trial& trial) { return Drift(trial, Driving::Swung); }

Outcome ReleasedInDrift(const Trial& trial) {
    DriftStart start(trial, "release");
    TestDrive& drive = start.drive;
    start.Watch(2.5f);
    const float slideAtRelease = drive.SlipAngle();
    drive.ReleaseAll();
    const float released = drive.time;
    const bool straight = start.Watch(4, [&] {
        return (std::abs(drive.SlipAngle()) < 5 && std::abs(drive.YawRate()) < 10) || drive.GroundSpeed() < 10;
    });
    Outcome outcome{.figures =
                        fmt::format("from {:.0f}° straight after {:.2f} s", slideAtRelease, drive.time - released)};
    outcome.Require(std::abs(slideAtRelease) > 12, "no drift to let go of");
    outcome.Require(straight && drive.time - released <= 2, "not straight within 2 s");
    return outcome;
}

Outcome HandbrakeTurnOnGrip(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("griphandbrake");
    if (!drive.ReachSpeed(60)) return {false, "never reaches 60 km/h"};
    drive.Hold(Key::Right);
    drive.Hold(Key::Handbrake);
    drive.Run(0.5f);
    drive.Release(Key::Handbrake);
    drive.Run(5);
    Outcome outcome{.figures = fmt::format("scored {:.0f}", drive.combo.best)};
    outcome.Require(drive.combo.best > 0, "scores nothing");
    // A real slide keeps the tail out for well over the second that scoring waits for.
    outcome.Require(drive.combo.best >= kConvincingTurn, "hardly slides");
    return outcome;
}

/// m above the ground of the lowest point of the body's colliders.
float BodyClearance(const TestDrive& drive) {
    float lowest = 1e9f;
    for (const BoxCollider* box : drive.car->object.GetAllInChildren<BoxCollider>()) {
        lowest = std::min(lowest, box->WorldBounds().min.y);
    }
    return lowest;
}

Outcome IntoTheWall(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("wall");
    drive.Place({0, 0, kWallFace - 40}, kIdentity);
    drive.Run(0.1f);
    drive.Hold(Key::Throttle);
    drive.body->SetVelocity(kForward * (250 / kMpsToKmh));
    float furthest = 0, lowest = 1e9f;
    drive.Run(3, [&] {
        furthest = std::max(furthest, drive.Position().z);
        lowest = std::min(lowest, BodyClearance(drive));
        return false;
    });
    Outcome outcome{.figures =
                        fmt::format("the middle of the car stops {:.2f} m short of the wall, body at least {:.2f} m up",
                                    kWallFace - furthest, lowest)};
    outcome.Require(furthest < kWallFace, "passes the wall");
    outcome.Require(lowest > -0.05f, "the body sinks into the ground");
    return outcome;
}

Outcome Fall(const Trial& trial) {
    TestDrive drive(trial.car, trial.fps, kGrip);
    drive.Trace("fall");
    drive.Place({50, 20, 0}, kIdentity);
    float lowest = 1e9f;
    drive.Run(5, [&] {
        lowest = std::min(lowest, BodyClearance(drive));
        return false;
    });
    Outcome outcome{.figures = fmt::format("body at least {:.2f} m above the ground, car at {:.2f} m after 5 s", lowest,
                                           drive.Position().y)};
    // Landing from 20 m, the body's contact may give a few centimetres before it pushes back; through is a fault.
    outcome.Require(lowest > -0.1f, "the body sinks into the ground");
    outcome.Require(std::abs(drive.Position().y) < 0.1f && drive.car->IsGrounded(),
                    "does not come to rest on its wheels");
    return outcome;
}

struct NamedRow {
    const char* name;
    Row row;
};

const NamedRow kRows[] = {
    {"at rest on the flat, 30 s", AtRest},
    {"handbrake on the 10° slope, 30 s", HandbrakeOnSlope},
    {"0 to 100 km/h, grip preset", Accelerate},
    {"100 to 0 km/h", Brake},
    {"full steering at 60 km/h, grip preset", FullSteering60},
    {"full steering at 120 km/h, grip preset", FullSteering120},
    {"drift preset, throttle and one key held, handbrake 0.5 s", DriftHeld},
    {"the same, counter-steered 0.2 s late", DriftCounterSteered},
    {"the same, swung from one side to the other", DriftSwung},
    {"all keys released in a drift", ReleasedInDrift},
    {"handbrake turn on the grip preset scores", HandbrakeTurnOnGrip},
    {"a wall at 250 km/h", IntoTheWall},
    {"a fall of 20 m", Fall},
};

/// A row whose measure must fall, by at least a margin, from each car to the next one in the catalogue: the dearer car
/// does better.
struct RankedRow {
    const char* name;
    Row row;  ///< One of kRows, whose measure is compared.
    float margin;
};

const RankedRow kRankedRows[] = {
    {"each car quicker from 0 to 100 km/h than the one before it", Accelerate, kQuickerBy},
};

class FeelTable : public testing::TestWithParam<int> {};

TEST_P(FeelTable, HoldsForEveryPlayerCar) {
    const int fps = GetParam();
    const std::size_t cars = PlayerCars().size();
    std::vector<std::vector<Outcome>> outcomes(cars, std::vector<Outcome>(std::size(kRows)));
    std::vector<std::thread> threads;
    for (std::size_t car = 0; car < cars; ++car) {
        threads.emplace_back([&, car] {
            for (std::size_t row = 0; row < std::size(kRows); ++row) {
                outcomes[car][row] = kRows[row].row({car, cars, fps});
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        for (std::size_t car = 0; car < cars; ++car) {
            const Outcome& outcome = outcomes[car][row];
            EXPECT_TRUE(outcome.held) << kRows[row].name << ", " << PlayerCars()[car].name << " at " << fps
                                      << " fps: " << outcome.figures;
            if (std::getenv("SLIPLINE_FEEL_FIGURES")) {
                fmt::print("{:>3} fps {:<10} {:<58} {}\n", fps, PlayerCars()[car].name, kRows[row].name,
                           outcome.figures);
            }
        }
    }

    for (const RankedRow& ranked : kRankedRows) {
        const auto found = std::ranges::find(kRows, ranked.row, &NamedRow::row);
        ASSERT_NE(found, std::end(kRows)) << ranked.name;
        const auto row = static_cast<std::size_t>(found - std::begin(kRows));
        std::string figures;
        for (std::size_t car = 0; car < cars; ++car) {
            figures += fmt::format(" {} {:.2f}", PlayerCars()[car].name, outcomes[car][row].measure);
        }
        for (std::size_t car = 1; car < cars; ++car) {
            EXPECT_LE(outcomes[car][row].measure, outcomes[car - 1][row].measure - ranked.margin)
                << ranked.name << ", " << PlayerCars()[car].name << " at " << fps << " fps:" << figures;
        }
        if (std::getenv("SLIPLINE_FEEL_FIGURES")) fmt::print("{:>3} fps {:<69} {}\n", fps, ranked.name, figures);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FeelTable, testing::ValuesIn(kFrameRates));

}  // namespace
}  // namespace slipline::content
