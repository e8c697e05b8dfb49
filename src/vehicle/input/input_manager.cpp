/*
 * Feeds driver input into the vehicle package by polling and by events. OnEnable loads the actions
 * asset and connects its button actions through the kCallbacks table; each callback raises a
 * command event that the vehicle's parts listen to. Analog controls are read in OnFrame, from the
 * on-screen controls or the actions, into one shared record that is changed in place, so whoever
 * holds the pointer sees the new values. An override stops the polling but not the command events.
 */
#include "vehicle/input/input_manager.h"

#include <array>

#include "vehicle/input/input_actions.h"
#include "vehicle/settings/settings.h"
#include "vehicle/ui/mobile_inputs.h"

namespace slipline {
namespace {

using Callback = void (QVX_InputManager::*)(const InputActionContext&);

/// Which of an action's events a callback hears.
enum class When { Performed, Canceled };

// Ties one event of one action to a method of the hub. For example, action kFirstGear + 2,
// position 17 of the driving map, calls _3rdGear_performed, which raises gear index 2.
struct ActionCallback {
    int map;
    int action;
    When when;
    Callback callback;
};

namespace I = QVX_InputActionIndex;
using M = QVX_InputManager;

// clang-format off
constexpr std::array kCallbacks{
    ActionCallback{I::kDriving, I::kStartEngine, When::Performed, &M::StartEngine_performed},
    ActionCallback{I::kDriving, I::kLowBeam, When::Performed, &M::LowBeamHeadlights_performed},
    ActionCallback{I::kDriving, I::kHighBeam, When::Performed, &M::HighBeamHeadlights_performed},
    ActionCallback{I::kDriving, I::kRightIndicator, When::Performed, &M::IndicatorRightlights_performed},
    ActionCallback{I::kDriving, I::kLeftIndicator, When::Performed, &M::IndicatorLeftlights_performed},
    ActionCallback{I::kDriving, I::kAllIndicators, When::Performed, &M::Indicatorlights_performed},
    ActionCallback{I::kDriving, I::kGearUp, When::Performed, &M::GearShiftUp_performed},
    ActionCallback{I::kDriving, I::kGearDown, When::Performed, &M::GearShiftDown_performed},
    ActionCallback{I::kDriving, I::kTrailerDetach, When::Performed, &M::TrailDetach_performed},
    ActionCallback{I::kDriving, I::kNeutral, When::Performed, &M::NGear_performed},
    ActionCallback{I::kDriving, I::kFirstGear + 0, When::Performed, &M::_1stGear_performed},
    ActionCallback{I::kDriving, I::kFirstGear + 1, When::Performed, &M::_2ndGear_performed},
    ActionCallback{I::kDriving, I::kFirstGear + 2, When::Performed, &M::_3rdGear_performed},
    ActionCallback{I::kDriving, I::kFirstGear + 3, When::Performed, &M::_4thGear_performed},
    ActionCallback{I::kDriving, I::kFirstGear + 4, When::Performed, &M::_5thGear_performed},
    ActionCallback{I::kDriving, I::kSixthGear, When::Performed, &M::_6thGear_performed},
    ActionCallback{I::kDriving, I::kReverse, When::Performed, &M::_RGear_performed},
    ActionCallback{I::kCamera, I::kChangeCamera, When::Performed, &M::ChangeCamera_performed},
    ActionCallback{I::kCamera, I::kLookBack, When::Performed, &M::LookBackCamera_performed},
    ActionCallback{I::kCamera, I::kLookBack, When::Canceled, &M::LookBackCamera_canceled},
    ActionCallback{I::kCamera, I::kHoldOrbit, When::Performed, &M::HoldOrbitCamera_performed},
    ActionCallback{I::kCamera, I::kHoldOrbit, When::Canceled, &M::HoldOrbitCamera_canceled},
    ActionCallback{I::kReplay, I::kRecord, When::Performed, &M::Record_performed},
    ActionCallback{I::kReplay, I::kReplayPlay, When::Performed, &M::Replay_performed},
};
// clang-format on

/// The action at that position, or null when the asset is shorter than the hub expects.
InputAction* ActionAt(const InputActionAsset& asset, int map, int action) {
    // The map index must be tested first, since the action count is read from that map. Only the
    // upper bounds are checked; the indices come from QVX_InputActionIndex and are not negative.
    if (map >= asset.MapCount() || action >= asset.Map(map).ActionCount()) return nullptr;
    return &asset.Map(map).Action(action);
}

// A missing action reads as 0, like a control at rest, so a shorter asset still works for the
// actions it has.
float ReadFloat(const InputActionAsset& asset, int map, int action) {
    const InputAction* const found = ActionAt(asset, map, action);
    return found ? found->ReadFloat() : 0;
}

}  // namespace

// Replaces the shared record itself, so readers that take the pointer each frame, as QVX_Input
// does, move over to the caller's record. A null record is replaced by a fresh one in the next
// OnFrame.
void QVX_InputManager::OverrideInputs(std::shared_ptr<QVX_Inputs> overriddenInputs) {
    inputs = std::move(overriddenInputs);
    overrideInputs = true;
}

void QVX_InputManager::OnCreate() {
    // Instance decides which object is the hub. A second one destroys itself and returns before it
    // is made persistent.
    if (&Instance() != this) {
        object.Destroy();
        return;
    }
    object.MakePersistent();
    inputs = std::make_shared<QVX_Inputs>();
}

void QVX_InputManager::OnEnable() {
    QVX_InputActions* const actions = QVX_InputActions::Instance();
    // Without an asset inputActionsInstance is not set, no callback is connected, and
    // KeyboardInputs leaves the record as it is.
    if (!actions || !actions->inputActions) return;
    // A plain pointer that owns nothing: the settings asset's shared pointer keeps the actions
    // alive.
    inputActionsInstance = actions->inputActions.get();
    inputActionsInstance->Enable();
    Subscribe(*inputActionsInstance);
}

void QVX_InputManager::Subscribe(InputActionAsset& asset) {
    for (const ActionCallback& entry : kCallbacks) {
        InputAction* const action = ActionAt(asset, entry.map, entry.action);
        // Entries beyond the end of the asset are skipped, and the remaining ones are still
        // connected.
        if (!action) continue;
        Listen(entry.when == When::Performed ? action->performed : action->canceled, entry.callback);
    }
}

void QVX_InputManager::OnFrame() {
    // Comes before the override check so that the record is not null even while overridden; the
    // reading methods below dereference it without a test.
    if (!inputs) inputs = std::make_shared<QVX_Inputs>();
    if (overrideInputs) return;
    const QVX_Settings* const settings = QVXSettings();
    if (settings && settings->mobileControllerEnabled) {
        MobileInputs();
    } else {
        KeyboardInputs();
    }
}

// Values are stored as the actions report them; QVX_Input clamps them when it takes them over.
QVX_Inputs& QVX_InputManager::KeyboardInputs() {
    if (!inputActionsInstance) return *inputs;
    const InputActionAsset& asset = *inputActionsInstance;
    inputs->throttleInput = ReadFloat(asset, I::kDriving, I::kThrottle);
    inputs->brakeInput = ReadFloat(asset, I::kDriving, I::kBrake);
    inputs->steerInput = ReadFloat(asset, I::kDriving, I::kSteer);
    inputs->handbrakeInput = ReadFloat(asset, I::kDriving, I::kHandbrake);
    inputs->nosInput = ReadFloat(asset, I::kDriving, I::kNos);
    inputs->clutchInput = ReadFloat(asset, I::kDriving, I::kClutch);
    const InputAction* const look = ActionAt(asset, I::kCamera, I::kLook);
    // A missing look action gives a zero vector, so an earlier mouse movement does not linger.
    inputs->mouseInput = look ? look->ReadVector2() : Vec2{};
    return *inputs;
}

QVX_Inputs& QVX_InputManager::MobileInputs() {
    const QVX_MobileInputs* const mobile = QVX_MobileInputs::Instance();
    // With no on-screen controls in the scene, the last values stay in the record instead of
    // dropping to zero.
    if (!mobile) return *inputs;
    // Clutch and look keep what the keyboard last gave: the on-screen controls have neither.
    inputs->throttleInput = mobile->throttleInput;
    inputs->brakeInput = mobile->brakeInput;
    inputs->steerInput = mobile->steerInput;
    inputs->handbrakeInput = mobile->ebrakeInput;
    inputs->nosInput = mobile->nosInput;
    return *inputs;
}

}  // namespace slipline
