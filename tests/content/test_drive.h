#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "content/settings/vehicle_settings.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"

namespace slipline {
class Rigidbody;
}

namespace slipline::content {

/// The keys that drive a car: W A S D and Space.
enum class Key { Throttle, Left, Brake, Right, Handbrake };

/// What the open drift combo would have earned by the game's scoring rules: once the rear left tyre has slid sideways
/// (|slip| ≥ 0.35) at 25 km/h or more for a second, 2,000 points a second; a break of up to 1.5 s keeps the combo.
/// So 5 s of sliding make a combo of 8,000.
class ComboMeter {
public:
    float points = 0;  ///< Of the open combo.
    float best = 0;    ///< The largest combo so far.

    void Update(float rearLeftSlip, float speedKmh, float dt);

private:
    float timer_ = 0;
};

/// One player car alone on the proving ground, in an application of its own, driven at a frame rate by the keys of
/// the virtual keyboard, through the game's input hub.
class TestDrive {
public:
    TestDrive(std::size_t car, int framesPerSecond, BehaviorPreset preset);
    ~TestDrive();

    TestApp app;
    QVX_CarController* car = nullptr;
    Rigidbody* body = nullptr;
    ComboMeter combo;
    float time = 0;  ///< s driven since the car was ready.

    void Hold(Key key, bool down = true);
    void Release(Key key) { Hold(key, false); }
    void ReleaseAll();

    /// Runs frames for that long; `each` sees every frame and may end the run early by answering true. Answers whether
    /// it was ended early.
    bool Run(float seconds, const std::function<bool()>& each = {});
    /// Holds the throttle until the car is that fast (km/h); false when it takes longer than `seconds`.
    bool ReachSpeed(float kmh, float seconds = 30);
    /// Moves the car there at rest.
    void Place(Vec3 position, Quat rotation);

    // What a driver and a stopwatch see.
    Vec3 Position() const;
    float Speed() const { return car->speed; }  ///< km/h along the heading.
    float GroundSpeed() const;                  ///< km/h, in any direction.
    float Heading() const;                      ///< Degrees of yaw.
    /// Degrees between the nose and the way the car moves, positive moving right of the nose; 0 when nearly still.
    float SlipAngle() const;
    float YawRate() const;  ///< Degrees a second, positive turning right.
    float RearLeftSlip() const;

    /// Writes every frame from now on into `name`.csv in the folder that SLIPLINE_FEEL_TRACE names, if it names one.
    void Trace(const std::string& name);

private:
    void Frame();

    std::FILE* trace_ = nullptr;
};

}  // namespace slipline::content
