/*
 * Gives the input tests an enabled set of bound actions, an application to run frames in and a
 * journal for checking callbacks in order. BuildActions is static so that a test can build a
 * second asset with the same bindings.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/input/action.h"
#include "platform/input/devices.h"
#include "platform/input/input_system.h"
#include "support/test_app.h"

namespace slipline {

/// An application with a small set of driving and camera actions, enabled, and a journal of their callbacks.
class InputTest : public testing::Test {
protected:
    InputTest() {
        BuildActions(asset);
        asset.Enable();
    }

    /// Driving and camera maps much like the game's.
    static void BuildActions(InputActionAsset& asset) {
        InputActionMap& driving = asset.AddMap("Driving");
        driving.AddAction("Throttle", ActionKind::Value).Bind("<Keyboard>/w").Bind("<Gamepad>/rightTrigger");
        // The axis takes three places in the binding list: 0 is the composite's head, 1 is a and 2
        // is d, which puts the stick at 3.
        driving.AddAction("Steer", ActionKind::Value)
            .BindAxis("<Keyboard>/a", "<Keyboard>/d")
            .Bind("<Gamepad>/leftStick/x", {InputProcessor::DeadZone(0.1f)});
        driving.AddAction("Handbrake", ActionKind::Button).Bind("<Keyboard>/space").Bind("<Gamepad>/buttonSouth");
        InputActionMap& camera = asset.AddMap("Camera");
        // Head at 0, the four directions at 1 to 4, the stick at 5.
        camera.AddAction("Look", ActionKind::Vector2)
            .BindVector("<Keyboard>/up", "<Keyboard>/down", "<Keyboard>/left", "<Keyboard>/right")
            .Bind("<Gamepad>/rightStick");
        camera.AddAction("LookBack", ActionKind::Button).Bind("<Keyboard>/b");
    }

    // The name has to be one that BuildActions adds, since the result is dereferenced unchecked.
    InputAction& Action(std::string_view name) { return *asset.FindAction(name); }

    /// Writes "Action started", "Action performed", "Action canceled" into the journal.
    void Watch(InputAction& action) {
        action.started.Subscribe(
            [this](const InputActionContext& c) { journal.push_back(c.action.name + " started"); });
        action.performed.Subscribe(
            [this](const InputActionContext& c) { journal.push_back(c.action.name + " performed"); });
        action.canceled.Subscribe(
            [this](const InputActionContext& c) { journal.push_back(c.action.name + " canceled"); });
    }

    // Empties the journal, so the next check sees only later entries.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    // Declared first, so it's built before the asset and destroyed after it.
    TestApp app;
    InputActionAsset asset;
    std::vector<std::string> journal;
};

}  // namespace slipline
