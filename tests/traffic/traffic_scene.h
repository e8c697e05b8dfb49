#pragma once

// A small traffic world for the tests: a flat floor, a loop of road with a detour through a junction, a pair of
// traffic lights, and a simple box car on four wheel colliders.

#include <array>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/scene/template.h"
#include "support/test_app.h"
#include "traffic/car/car_controller.h"
#include "traffic/core/gnv.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/lane.h"
#include "traffic/lanes/waypoint.h"
#include "traffic/lights/traffic_light.h"

namespace slipline::traffic_test {

/// What a test may change of the box car before it is made.
struct CarOptions {
    GNV_VehicleTypes::VehicleType type = GNV_VehicleTypes::VehicleType::Sedan;
    bool canTakeover = false;
    bool canCrash = false;
    float disableAfterCrash = 0;
    bool engineRunning = true;
    bool withLights = false;  ///< A brake lamp, both indicators and a headlight.
    bool useRaycasts = true;
    AudioClipRef horn;
};

/// A 1200 kg box, 1.8 m by 4.2 m, on four wheels: the rear ones drive, the front ones steer, all brake. Its object is
/// the wheels' top of travel, 0.45 m above a floor at 0.
Template BoxCarTemplate(CarOptions options = {});

/// The lamps of a car made with `withLights`, in the order brake, left, right, headlight.
std::array<slipline::Light*, 4> Lamps(GNV_CarController& car);

/// A static box that nothing drives through.
BoxCollider& StaticBox(std::string name, Vec3 center, Vec3 size);

/// A floor 1 km across whose top is at 0.
void Floor();

/// The road: a clockwise loop round a 80 m × 120 m block (right turns only), and a detour that leaves it to the left at
/// `junction` and rejoins it at `rejoin`.
struct Roads {
    static constexpr float kSpeed = 40;  ///< km/h on the straights.

    Ref<GNV_Lane> loop;
    Ref<GNV_Lane> detour;
    Ref<GNV_Waypoint> start;     ///< (0, 20), heading along +z.
    Ref<GNV_Waypoint> junction;  ///< (0, 40), where the detour branches off.
    Ref<GNV_Waypoint> rejoin;    ///< (0, 100), where the detour comes back.
    Ref<GNV_Waypoint> corner;    ///< (0, 120), the first right turn.

    Roads();
};

/// A straight lane along +z from the origin, `length` metres long with a waypoint every 20 m, open at its end.
Ref<GNV_Lane> Straight(float length, float speed = Roads::kSpeed);

/// A traffic light whose stop box stands across the road at `position`, 8 m wide, facing along +z.
GNV_TrafficLight& StopLight(Vec3 position, float red, float yellow, float green);

/// Wakes the scene's registry, which finds the lanes built so far, or has it find them again.
GNV_SceneManager& Registry();

/// A car made from the template at a waypoint's pose, `ahead` metres along its heading, routed from it.
GNV_CarController& PlaceCar(const Template& car, GNV_Waypoint& from, float ahead = 0);

/// Registers the package's settings asset, so that traffic lights put themselves on their layer.
void RegisterSettings();

/// km/h along the car's own forward axis; negative backing up.
float ForwardSpeed(GNV_CarController& car);

}  // namespace slipline::traffic_test
