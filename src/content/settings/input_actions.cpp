/*
 * Builds the table that ties keyboard, mouse and gamepad controls to named actions. One asset is
 * created and handed by reference to three helpers, which append the driving, camera and replay
 * maps in turn; two smaller helpers add an action and bind its paths. The order of these calls is
 * part of the result, because the input hub finds actions by position, so reordering or removing
 * one shifts those after it.
 */
#include "content/settings/input_actions.h"

#include "platform/scene/resources.h"
#include "vehicle/input/input_actions.h"

namespace slipline {
namespace {

/// A stick nearer its centre than this reads as centred, so that a worn pad doesn't steer by itself.
constexpr float kStickDeadZone = 0.12f;
/// Mouse pixels to degrees of camera orbit.
constexpr float kMouseLook = 0.15f;
/// A full right stick turns the camera this many degrees a frame.
constexpr float kStickLook = 4;

// Each path becomes a separate binding of the same action, so a key and a pad button can both
// trigger it. An empty list would still add the action, unbound, and take up a position.
InputAction& Button(InputActionMap& map, const char* name, std::initializer_list<const char*> paths) {
    InputAction& action = map.AddAction(name, ActionKind::Button);
    for (const char* path : paths) action.Bind(path);
    return action;
}

// Differs from Button only in the kind: a Value action can carry how far a trigger is pulled,
// where a button is just pressed or not.
InputAction& Pedal(InputActionMap& map, const char* name, std::initializer_list<const char*> paths) {
    InputAction& action = map.AddAction(name, ActionKind::Value);
    for (const char* path : paths) action.Bind(path);
    return action;
}

void AddDriving(InputActionAsset& asset) {
    InputActionMap& driving = asset.AddMap("Driving");
    Pedal(driving, "Throttle", {"<Keyboard>/w", "<Keyboard>/upArrow", "<Gamepad>/rightTrigger"});
    Pedal(driving, "Brake", {"<Keyboard>/s", "<Keyboard>/downArrow", "<Gamepad>/leftTrigger"});
    InputAction& steer = driving.AddAction("Steer", ActionKind::Value);
    // The left key comes first in both pairs; swapping the two would reverse the steering on those
    // keys.
    steer.BindAxis("<Keyboard>/a", "<Keyboard>/d");
    steer.BindAxis("<Keyboard>/leftArrow", "<Keyboard>/rightArrow");
    steer.Bind("<Gamepad>/leftStick/x", {InputProcessor::DeadZone(kStickDeadZone)});
    Pedal(driving, "Handbrake", {"<Keyboard>/space", "<Gamepad>/buttonSouth"});
    Button(driving, "StartEngine", {"<Keyboard>/i", "<Gamepad>/start"});
    Button(driving, "LowBeamLights", {"<Keyboard>/l", "<Gamepad>/dpad/up"});
    Button(driving, "HighBeamLights", {"<Keyboard>/k"});
    Button(driving, "RightIndicator", {"<Keyboard>/e", "<Gamepad>/dpad/right"});
    Button(driving, "LeftIndicator", {"<Keyboard>/q", "<Gamepad>/dpad/left"});
    Button(driving, "Indicators", {"<Keyboard>/z", "<Gamepad>/dpad/down"});
    Button(driving, "GearShiftUp", {"<Keyboard>/leftShift", "<Gamepad>/rightShoulder"});
    Button(driving, "GearShiftDown", {"<Keyboard>/leftCtrl", "<Gamepad>/leftShoulder"});
    Pedal(driving, "Nitrous", {"<Keyboard>/f", "<Gamepad>/buttonWest"});
    Button(driving, "TrailerDetach", {"<Keyboard>/t"});
    Button(driving, "NeutralGear", {"<Keyboard>/n"});
    Button(driving, "FirstGear", {"<Keyboard>/1"});
    Button(driving, "SecondGear", {"<Keyboard>/2"});
    Button(driving, "ThirdGear", {"<Keyboard>/3"});
    Button(driving, "FourthGear", {"<Keyboard>/4"});
    Button(driving, "FifthGear", {"<Keyboard>/5"});
    Button(driving, "SixthGear", {"<Keyboard>/6"});
    Button(driving, "ReverseGear", {"<Keyboard>/r"});
    Pedal(driving, "Clutch", {"<Keyboard>/x"});
}

void AddCamera(InputActionAsset& asset) {
    InputActionMap& camera = asset.AddMap("Camera");
    InputAction& look = camera.AddAction("Look", ActionKind::Vector2);
    // Pixels run down the screen; the look runs up.
    look.Bind("<Mouse>/delta", {InputProcessor::Scale(Vec2{kMouseLook, -kMouseLook})});
    // The dead zone comes before the scale because 0.12 is a share of the raw stick's travel;
    // measured after scaling by 4, it would cover just 0.03 of it.
    look.Bind("<Gamepad>/rightStick", {InputProcessor::DeadZone(kStickDeadZone), InputProcessor::Scale(kStickLook)});
    Button(camera, "ChangeCamera", {"<Keyboard>/c", "<Gamepad>/buttonNorth"});
    Button(camera, "LookBack", {"<Keyboard>/b", "<Gamepad>/rightStickPress"});
    // Kept so that the positions after it stay where the hub reads them.
    camera.AddAction("Zoom", ActionKind::Value).Bind("<Mouse>/scroll/y");
    Button(camera, "HoldOrbit", {"<Mouse>/rightButton", "<Gamepad>/leftStickPress"});
}

void AddReplay(InputActionAsset& asset) {
    InputActionMap& replay = asset.AddMap("Replay");
    Button(replay, "Record", {"<Keyboard>/f9"});
    Button(replay, "Replay", {"<Keyboard>/f10"});
}

}  // namespace

// Each call builds a new asset, so two callers of this function don't share one.
std::shared_ptr<InputActionAsset> MakeInputActions() {
    auto asset = std::make_shared<InputActionAsset>();
    AddDriving(*asset);
    AddCamera(*asset);
    AddReplay(*asset);
    return asset;
}

void RegisterInputActions() {
    // The factory captures nothing, so it doesn't depend on anything that must outlive this call.
    Resources::Register("QVX_InputActions", [] { return QVX_InputActions{.inputActions = MakeInputActions()}; });
}

}  // namespace slipline
