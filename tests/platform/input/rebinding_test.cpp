/*
 * Checks the interactive choice of a new binding. A rebinding is started for one binding of an
 * action and watches the devices as frames run, until a control completes it or Escape cancels it.
 * Its end is noted in the journal, and the new path is then read from the rebinding or the action.
 */
#include "platform/input/rebinding.h"

#include "input_fixture.h"

namespace slipline {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RebindingTest : public InputTest {
protected:
    /// Starts a rebinding that notes its end in the journal.
    InputRebinding& Rebind(std::string_view action, int binding) {
        // Not started here, so a caller can first set the device, the excluded paths or another
        // handler.
        rebinding = std::make_unique<InputRebinding>(Action(action), binding);
        rebinding->completed.Subscribe([this](InputRebinding& r) { journal.push_back("completed " + r.Chosen()); });
        rebinding->canceled.Subscribe([this](InputRebinding&) { journal.push_back("canceled"); });
        return *rebinding;
    }

    // Press and release get a frame each, so they're seen as separate steps and the key is left
    // up.
    void Tap(const char* key) {
        Devices().SetKey(key, true);
        app.RunFrames();
        Devices().SetKey(key, false);
        app.RunFrames();
    }

    std::unique_ptr<InputRebinding> rebinding;
};

TEST_F(RebindingTest, TheNextKeyBecomesTheBinding) {
    Rebind("Throttle", 0).Start();
    app.RunFrames(3);
    EXPECT_TRUE(rebinding->IsRunning());

    Devices().SetKey("I", true);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("completed <Keyboard>/i"));
    EXPECT_FALSE(rebinding->IsRunning());
    EXPECT_EQ(Action("Throttle").ReadFloat(), 0) << "the key that chose it is consumed until released";

    Devices().SetKey("I", false);
    // This frame sees the key up, which ends its consumption; only then can the next press drive
    // the action.
    app.RunFrames();
    Devices().SetKey("I", true);
    app.RunFrames();
    EXPECT_EQ(Action("Throttle").ReadFloat(), 1);
    EXPECT_EQ(Action("Throttle").BindingDisplayString(0), "I");
}

TEST_F(RebindingTest, EscapeCancelsAndClosesNothingElse) {
    // Watched to show that the Escape which ends a rebinding doesn't reach the Cancel action too.
    // The second Escape, with no rebinding running, does.
    Watch(Input().Cancel());
    Rebind("Handbrake", 0).Start();
    Tap("Escape");
    EXPECT_THAT(TakeJournal(), ElementsAre("canceled"));
    EXPECT_FALSE(Action("Handbrake").HasBindingOverrides());

    Tap("Escape");
    EXPECT_THAT(TakeJournal(), ElementsAre("Cancel started", "Cancel performed", "Cancel canceled"));
}

TEST_F(RebindingTest, OnlyTheExpectedDeviceAndNoExcludedControlEndsIt) {
    InputRebinding& rebind = Rebind("Handbrake", 1);
    rebind.device = DeviceKind::Gamepad;
    rebind.excludedPaths = {"<Gamepad>/start"};
    rebind.Start();
    EXPECT_EQ(rebind.ExpectedControlType(), "Gamepad");
    Devices().ConnectGamepad(0);
    // Three inputs that must not end it: a key and mouse motion from other devices, and the
    // excluded start button.
    Tap("K");
    Devices().SetGamepadControl(0, "start", 1);
    Devices().AddMouseMotion({40, 0});
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // The start button is still down here, so a held excluded control doesn't block the choice of
    // another.
    Devices().SetGamepadControl(0, "buttonNorth", 1);
    app.RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("completed <Gamepad>/buttonNorth"));
}

TEST_F(RebindingTest, AStickIsBoundAsTheBindingNeedsIt) {
    struct Case {
        const char* action;
        int binding;
        const char* axis;
        float value;
        const char* chosen;
    };
    // The binding's need decides the form of the path. One direction of a composite or a button
    // gets a stick direction, Look's own binding the whole stick, and Throttle's single value an
    // axis. The sign of the motion picks the direction: y at -0.9 is "down", even for the binding
    // that was the up key.
    for (const Case& row : std::vector<Case>{
             {"Steer", 2, "leftStick/x", 0.9f, "<Gamepad>/leftStick/right"},
             {"Look", 1, "rightStick/y", -0.9f, "<Gamepad>/rightStick/down"},
             {"Look", 5, "leftStick/y", -0.9f, "<Gamepad>/leftStick"},
             {"Throttle", 1, "rightStick/y", 0.9f, "<Gamepad>/rightStick/y"},
             {"Handbrake", 1, "leftStick/x", -0.9f, "<Gamepad>/leftStick/left"},
         }) {
        Devices().ConnectGamepad(0);
        Rebind(row.action, row.binding).Start();
        Devices().SetGamepadControl(0, row.axis, row.value);
        app.RunFrames();
        EXPECT_EQ(rebinding->Chosen(), row.chosen) << row.action << row.binding;
        // Takes the deflected stick away, so the next row starts from rest.
        Devices().DisconnectGamepad(0);
        app.RunFrames();
    }
}

TEST_F(RebindingTest, ACompositeHeadCannotBeRebound) {
    Rebind("Steer", 0).Start();
    EXPECT_FALSE(rebinding->IsRunning());
    EXPECT_TRUE(app.Logged("Driving/Steer has no binding 0"));
}

TEST_F(RebindingTest, AHandlerMayDestroyTheRebindingThatCalledIt) {
    // This destroys the rebinding in the middle of its own call, so it must not touch its members
    // once the handlers have run. The binding still becomes U.
    Rebind("Throttle", 0).completed.Subscribe([this](InputRebinding&) { rebinding.reset(); });
    rebinding->Start();
    Tap("U");
    EXPECT_EQ(rebinding, nullptr);
    EXPECT_EQ(Action("Throttle").BindingDisplayString(0), "U");
}

}  // namespace
}  // namespace slipline
