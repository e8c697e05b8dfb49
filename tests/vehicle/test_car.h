#pragma once

#include "platform/scene/template.h"
#include "support/test_app.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/input/inputs.h"
#include "vehicle/settings/settings.h"

namespace slipline {

class QVX_Axle;
class TerrainCollider;
class QVX_WheelCollider;

/// Registers the settings assets that the vehicle parts read: one preset of each kind, none selected unless asked.
void RegisterTestSettings(QVX_Settings settings = {});

/// The three presets of the game: 0 balanced, 1 drift, 2 grip.
QVX_Settings TestSettingsWithPresets();

/// A small car made in code: a 1200 kg box on four wheels, rear-wheel drive through engine, clutch, a six-speed
/// automatic and a limited-slip differential, front steering, brakes on both axles and the handbrake at the rear.
Template TestCar();

/// Flat ground at y = 0, 2 km across.
void AddGround();

/// A flat terrain 20 m across from (-10, 0, -10), its alphamap 4 texels a side: layer 0 (grass) but for a strip of
/// layer 1 (sand) in the last column, x from 5 to 10 m. `withData` false leaves it without its data.
TerrainCollider& AddTestTerrain(const std::string& name, bool withData = true);

/// The settings and the flat ground, made before anything else in a fixture.
struct TestWorld {
    explicit TestWorld(QVX_Settings settings = {}) {
        RegisterTestSettings(std::move(settings));
        AddGround();
    }
};

/// A test car on flat ground, driven through the record its input part follows.
class DrivenCar {
public:
    /// At its resting height.
    explicit DrivenCar(TestApp& app, Pose pose = {{0, 0.45f, 0}, kIdentity});

    std::shared_ptr<QVX_Inputs> record = std::make_shared<QVX_Inputs>();
    QVX_CarController& car;
    QVX_Inputs& inputs = *record;

    QVX_Axle& Front();
    QVX_Axle& Rear();
    Vec3 Position() const { return car.object.Position(); }
    /// km/h along the car's heading.
    float Speed() const { return car.speed; }
};

}  // namespace slipline
