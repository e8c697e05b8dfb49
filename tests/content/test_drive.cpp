/*
 * Puts one player car on the proving ground and drives it with keys, a frame at a time. The
 * constructor sets up the scene and lets the car settle; Run then calls Frame, which steps the
 * application, advances the clock, feeds the combo meter and writes a trace line when a trace is
 * open. Because the clock and the meter move in Frame alone, frames run straight on the
 * application go unscored.
 */
#include "test_drive.h"

#include <cstdlib>

#include <fmt/format.h>

#include "content/cars/car_template.h"
#include "content/content.h"
#include "platform/input/devices.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scenes.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline::content {
namespace {

constexpr float kDriftSlip = 0.35f;
constexpr float kDriftSpeed = 25;       ///< km/h.
constexpr float kDriftTime = 1;         ///< s of sliding before points come.
constexpr float kGrace = 1.5f;          ///< s of break that a combo survives.
constexpr float kPresetSettles = 0.3f;  ///< s after a spawn or a change of preset before the car is driven.

}  // namespace

void ComboMeter::Update(float rearLeftSlip, float speedKmh, float dt) {
    const bool drifting = std::abs(rearLeftSlip) >= kDriftSlip && speedKmh >= kDriftSpeed;
    // The cap of 2.5 s is what limits the grace: a long slide can lose 1.5 s before the timer
    // falls under 1 and the points go. A slide of just 1.2 s survives a break of 0.2 s.
    timer_ = Clamp(timer_ + (drifting ? dt : -dt), 0, kDriftTime + kGrace);
    if (drifting && timer_ >= kDriftTime) points += dt * (points < 10000 ? 2000.f : 400.f);
    if (points > 0 && timer_ < kDriftTime) points = 0;
    best = std::max(best, points);
}

TestDrive::TestDrive(std::size_t index, int framesPerSecond, BehaviorPreset preset) {
    // Set before any frame runs, so that loading and settling go at the rate asked for.
    app.framesPerSecond = static_cast<float>(framesPerSecond);
    RegisterAll();
    Scenes().Load("proving-ground");
    app.RunFrames();
    QVX_SceneManager& manager = QVX_SceneManager::Instance();
    if (QVX_CarController* const old = manager.activePlayerVehicle) old->object.DestroyNow();
    car = PlayerCarTemplate(index).Instantiate({{0, 0, 0}, kIdentity}).Get<QVX_CarController>();
    manager.RegisterPlayer(*car);
    body = car->Rigid();
    manager.SetBehavior(preset);
    app.Run(kPresetSettles);
}

TestDrive::~TestDrive() {
    if (trace_) std::fclose(trace_);
}

void TestDrive::Hold(Key key, bool down) {
    // In the order of the Key enumerators, whose values index this array.
    static constexpr const char* kNames[] = {"W", "A", "S", "D", "Space"};
    // Devices() takes no application, so this one is made current before its keyboard is touched.
    app.MakeCurrent();
    Devices().SetKey(kNames[static_cast<int>(key)], down);
}

void TestDrive::ReleaseAll() {
    for (const Key key : {Key::Throttle, Key::Left, Key::Brake, Key::Right, Key::Handbrake}) Release(key);
}

bool TestDrive::Run(float seconds, const std::function<bool()>& each) {
    // At least one frame runs, even for 0 seconds.
    const int frames = std::max(1, RoundToInt(seconds * app.framesPerSecond));
    for (int frame = 0; frame < frames; ++frame) {
        Frame();
        if (each && each()) return true;
    }
    return false;
}

bool TestDrive::ReachSpeed(float kmh, float seconds) {
    // The throttle stays down after the answer, whichever it is.
    Hold(Key::Throttle);
    return Run(seconds, [&] { return Speed() >= kmh; });
}

void TestDrive::Place(Vec3 position, Quat rotation) {
    app.MakeCurrent();
    QVX_SceneManager::Instance().Transport(car, position, rotation, true);
}

void TestDrive::Frame() {
    app.RunFrames();
    const float dt = 1 / app.framesPerSecond;
    time += dt;
    combo.Update(RearLeftSlip(), GroundSpeed(), dt);
    if (trace_) {
        const Vec3 p = Position();
        // The columns must keep the order of the header line that Trace writes. Gear 0 marks a
        // shift in progress; otherwise it is currentGear plus one.
        std::fprintf(trace_, "%.4f,%.3f,%.3f,%.2f,%.4f,%d,%.0f,%.3f,%.3f,%.2f,%.3f,%.3f,%.3f,%.0f,%.2f\n", time,
                     Speed(), SlipAngle(), YawRate(), RearLeftSlip(), car->shiftingNow ? 0 : car->currentGear + 1,
                     car->engineRPM, p.x, p.y, p.z, car->steerInput_P, car->throttleInput_P, car->handbrakeInput_P,
                     combo.points, car->steerAngle);
    }
}

void TestDrive::Trace(const std::string& name) {
    const char* const folder = std::getenv("SLIPLINE_FEEL_TRACE");
    if (!folder || !*folder) return;
    if (trace_) std::fclose(trace_);
    const std::string file =
        fmt::format("{}/{}-{}-{}.csv", folder, car->object.name, RoundToInt(app.framesPerSecond), name);
    trace_ = std::fopen(file.c_str(), "w");
    if (trace_)
        std::fprintf(trace_, "t,speed,slip,yawrate,rlslip,gear,rpm,x,y,z,steer,throttle,handbrake,combo,steerangle\n");
}

Vec3 TestDrive::Position() const { return car->object.Position(); }

float TestDrive::GroundSpeed() const { return Length(body->Velocity()) * kMpsToKmh; }

float TestDrive::Heading() const { return EulerAngles(car->object.Rotation()).y; }

float TestDrive::SlipAngle() const {
    const Vec3 flat = ProjectOnPlane(body->Velocity(), kUp);
    // Below this speed the velocity's direction says little, and the angle could jump about.
    constexpr float kStill = 0.5f;  ///< m/s.
    return Length(flat) < kStill ? 0 : SignedAngle(ProjectOnPlane(car->object.Forward(), kUp), flat, kUp);
}

float TestDrive::YawRate() const { return Dot(body->AngularVelocity(), kUp) * kRadToDeg; }

float TestDrive::RearLeftSlip() const {
    const QVX_Axle* const rear = car->RearAxle();
    const QVX_WheelCollider* const wheel = rear ? rear->leftWheelCollider.Get() : nullptr;
    // Without a rear axle or wheel the slip is 0, which the combo meter takes as a break.
    return wheel ? wheel->wheelSlipAmountSideways : 0;
}

}  // namespace slipline::content
