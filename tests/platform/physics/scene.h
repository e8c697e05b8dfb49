#pragma once

// Small scenes for the physics tests: floors, walls, boxes and a four-wheeled box car.

#include <array>

#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "support/test_app.h"

namespace slipline::physics_test {

/// Writes down what reaches one object.
class ContactLog : public Component, public ContactListener {
public:
    std::vector<Contact> begins;
    int stays = 0;
    int ends = 0;
    std::vector<std::string> triggers;  ///< "enter Name", "exit Name".

    void OnContactBegin(const Contact& contact) override { begins.push_back(contact); }
    void OnContactStay(const Contact&) override { ++stays; }
    void OnContactEnd(const Contact&) override { ++ends; }
    void OnTriggerEnter(Collider& other) override { triggers.push_back("enter " + other.object.name); }
    void OnTriggerExit(Collider& other) override { triggers.push_back("exit " + other.object.name); }
};

inline BoxCollider& StaticBox(std::string name, Vec3 center, Vec3 size, Quat rotation = kIdentity) {
    BoxCollider& box = Object::Create(std::move(name), {center, rotation}).Add<BoxCollider>();
    box.size = size;
    return box;
}

/// A big floor whose top is at height 0 before it is tilted about x through the origin.
inline BoxCollider& Floor(float pitchDegrees = 0) {
    const Quat tilt = Euler(pitchDegrees, 0, 0);
    return StaticBox("Floor", tilt * Vec3(0, -0.5f, 0), {400, 1, 400}, tilt);
}

inline Rigidbody& MovingBox(std::string name, Vec3 position, Vec3 size, float mass) {
    Object& object = Object::Create(std::move(name), {position});
    Rigidbody& body = object.Add<Rigidbody>();
    body.SetMass(mass);
    object.Add<BoxCollider>().size = size;
    return body;
}

/// A 1350 kg box on four default wheels. Its object is the wheels' top of travel, so on a floor at 0 it rests at
/// the wheels' radius plus the hanging part of their travel.
struct BoxCar {
    static constexpr float kRestHeight = 0.35f + 0.2f * 0.5f;

    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    explicit BoxCar(Pose pose, float mass = 1350) {
        Object& root = Object::Create("Car", pose);
        body = &root.Add<Rigidbody>();
        body->SetMass(mass);
        BoxCollider& chassis = root.Add<BoxCollider>();
        chassis.center = {0, 0.4f, 0};
        chassis.size = {1.8f, 0.6f, 4.2f};
        constexpr std::array<Vec2, 4> kCorners{{{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}}};
        for (std::size_t i = 0; i < kCorners.size(); ++i) {
            wheels[i] = &root.AddChild("Wheel", {kCorners[i].x, 0, kCorners[i].y}).Add<WheelCollider>();
        }
    }

    Object& Root() const { return body->object; }
    void Brake(float torque) {
        for (WheelCollider* wheel : wheels) wheel->brakeTorque = torque;
    }
    void Drive(float torque) {
        for (WheelCollider* wheel : wheels) wheel->motorTorque = torque;
    }
};

}  // namespace slipline::physics_test
