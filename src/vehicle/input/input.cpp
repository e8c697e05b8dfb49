/*
 * Runs a vehicle's input along two paths. Each frame OnFrame picks the record to follow and clamps
 * it into the processed fields, which VehicleControlledInputs then rewrites with the driving aids.
 * Commands arrive as events from QVX_InputManager, subscribed in OnEnable; their handlers reach
 * the vehicle through Commanded and do nothing when it, or the part they need, is absent. The
 * record is shared by pointer with the hub or an outside driver, so this code swaps the pointer
 * and does not write into the record.
 */
#include "vehicle/input/input.h"

#include <algorithm>

#include <fmt/format.h>

#include "vehicle/addons/recorder.h"
#include "vehicle/addons/trailer.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/events.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/effects/lights.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input_manager.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

// Used with both signs: reverse engages at 3 km/h or below and is left at -3 km/h or above.
constexpr float kReverseBelowSpeed = 3;  ///< km/h.
constexpr float kReverseFromBrake = 0.75f;
constexpr float kLimitSteeringFrom = 15;    ///< km/h.
// Wheels turned by less than this count as straight and stay out of the steering limiter's mean.
constexpr float kSteeredFromAngle = 0.05f;  ///< Degrees.

const char* ToText(bool value) { return value ? "True" : "False"; }

// Signed mean over the two front wheels, for counter-steering. A missing wheel counts as 0 but the
// sum is still halved: slips of 0.4 and none give 0.2. Without a front axle the result is 0, which
// adds no steering.
float FrontSidewaysSlip(QVX_CarController& vehicle) {
    const QVX_Axle* const front = vehicle.FrontAxle();
    if (!front) return 0;
    const auto slip = [](const QVX_WheelCollider* wheel) { return wheel ? wheel->wheelSlipAmountSideways : 0; };
    return (slip(front->leftWheelCollider) + slip(front->rightWheelCollider)) / 2;
}

/// The mean sideways slip of the wheels that are steered now; 0 when none is.
float SteeredSidewaysSlip(QVX_CarController& vehicle) {
    float sum = 0;
    int count = 0;
    for (const Ref<QVX_WheelCollider>& wheel : vehicle.AllWheelColliders()) {
        const WheelCollider* const collider = wheel ? wheel->WheelCollider() : nullptr;
        // The angle is tested by magnitude, so wheels steered either way count, but the slip keeps
        // its sign: 0.3 and -0.1 average to 0.1.
        if (collider && std::abs(collider->steerAngle) >= kSteeredFromAngle) {
            sum += wheel->wheelSlipAmountSideways;
            ++count;
        }
    }
    return count ? sum / static_cast<float>(count) : 0;
}

}  // namespace

// Takes shared ownership of the caller's record. The flag keeps OnFrame from replacing it with the
// hub's record, but a change of the vehicle's control flags still drops it for a fresh one.
void QVX_Input::OverrideInputs(std::shared_ptr<QVX_Inputs> overridedInputs) {
    inputs = std::move(overridedInputs);
    overridePlayerInputs = true;
}

// Makes a new record instead of zeroing the current one, which may be the hub's or an outside
// driver's and must not change under them. The override flags stay as they are.
void QVX_Input::ResetInputs() {
    inputs = std::make_shared<QVX_Inputs>();
    throttleInput = steerInput = brakeInput = handbrakeInput = clutchInput = nosInput = 0;
}

// Fetched again each frame because the hub may itself swap its record for another object. When the
// vehicle is not the player's, the current record stays in place.
void QVX_Input::PlayerInputs() {
    const QVX_CarController* const vehicle = CarController();
    if (!vehicle || !vehicle->canControl || vehicle->externalControl) return;
    if (QVX_InputManager* const hub = QVXInputManager()) inputs = hub->inputs;
}

QVX_InputManager* QVX_Input::QVXInputManager() {
    if (!inputManager_) inputManager_ = &QVX_Singleton<QVX_InputManager>::Instance();
    return inputManager_;
}

void QVX_Input::OnEnable() {
    QVX_Component::OnEnable();
    // Remembering the control flags here keeps the first frame from seeing a change and throwing
    // away a record that was set before it.
    if (const QVX_CarController* const vehicle = CarController()) {
        oldCanControl = vehicle->canControl;
        oldExternalControl = vehicle->externalControl;
    }
    // These events are shared by the whole application, so each enabled input part hears each
    // command; the handlers pick out the right vehicle through Commanded. The camera and options
    // events are not vehicle commands and are left out.
    QVX_InputManager::Commands& commands = QVX_InputManager::Events();
    Listen(commands.OnSteeringHelper, &QVX_Input::OnSteeringHelper);
    Listen(commands.OnTractionHelper, &QVX_Input::OnTractionHelper);
    Listen(commands.OnAngularDragHelper, &QVX_Input::OnAngularDragHelper);
    Listen(commands.OnABS, &QVX_Input::OnABS);
    Listen(commands.OnESP, &QVX_Input::OnESP);
    Listen(commands.OnTCS, &QVX_Input::OnTCS);
    Listen(commands.OnStartEngine, &QVX_Input::OnStartEngine);
    Listen(commands.OnStopEngine, &QVX_Input::OnStopEngine);
    Listen(commands.OnGearShiftedUp, &QVX_Input::OnGearShiftedUp);
    Listen(commands.OnGearShiftedDown, &QVX_Input::OnGearShiftedDown);
    Listen(commands.OnGearShiftedTo, &QVX_Input::OnGearShiftedTo);
    Listen(commands.OnGearShiftedToN, &QVX_Input::OnGearShiftedToN);
    Listen(commands.OnPressedLowBeamLights, &QVX_Input::OnPressedLowBeamLights);
    Listen(commands.OnPressedHighBeamLights, &QVX_Input::OnPressedHighBeamLights);
    Listen(commands.OnPressedLeftIndicatorLights, &QVX_Input::OnPressedLeftIndicatorLights);
    Listen(commands.OnPressedRightIndicatorLights, &QVX_Input::OnPressedRightIndicatorLights);
    Listen(commands.OnPressedIndicatorLights, &QVX_Input::OnPressedIndicatorLights);
    Listen(commands.OnGearToggle, &QVX_Input::OnGearToggle);
    Listen(commands.OnAutomaticGear, &QVX_Input::OnAutomaticGear);
    Listen(commands.OnTrailerDetach, &QVX_Input::OnTrailerDetach);
    Listen(commands.OnRecord, &QVX_Input::OnRecord);
    Listen(commands.OnReplay, &QVX_Input::OnReplay);
}

void QVX_Input::OnFrame() {
    const QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    // Whoever drove before has to hand over their record again.
    if (vehicle->canControl != oldCanControl || vehicle->externalControl != oldExternalControl) {
        // A new record also releases the old driver's last values. If the player loses control at
        // full throttle, PlayerInputs returns early and the zero record brings the throttle back
        // to 0 in this same frame.
        inputs = std::make_shared<QVX_Inputs>();
    }
    oldCanControl = vehicle->canControl;
    oldExternalControl = vehicle->externalControl;
    if (!overridePlayerInputs) PlayerInputs();

    // With a null record the processed inputs hold their last values, and VehicleControlledInputs
    // returns early as well.
    if (inputs) {
        clutchInput = Clamp01(inputs->clutchInput);
        throttleInput = Clamp01(inputs->throttleInput);
        steerInput = Clamp(inputs->steerInput, -1, 1);
        brakeInput = Clamp01(inputs->brakeInput);
        handbrakeInput = Clamp01(inputs->handbrakeInput);
        nosInput = Clamp01(inputs->nosInput);
    }
    // Must follow the clamping, because the aids adjust the processed fields in place; run
    // earlier, their work would be overwritten.
    if (!overrideExternalInputs) VehicleControlledInputs();
}

// Applies the aids in a fixed order: gear choice, throttle and brake, then steering. The steering
// steps build on each other's result, so moving one changes the outcome.
void QVX_Input::VehicleControlledInputs() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle || !inputs) return;
    QVX_Gearbox* const gearbox = vehicle->Gearbox();
    // Only the plain Automatic type counts. Under Automatic_DNRP the driver selects the direction,
    // so automatic reverse and the pedal swap both stay off.
    const bool automatic = gearbox && gearbox->transmissionType == QVX_Gearbox::TransmissionType::Automatic;

    if (automatic && autoReverse) {
        // While the brake pedal stays at 0.75 or more this branch holds reverse at any backward
        // speed, since it is taken even when there is nothing left to shift. Easing the pedal to
        // 0.5 at -20 km/h still keeps reverse; first gear comes back only once the speed reaches
        // -3 km/h. A shift in progress blocks both branches, so no second request is made.
        if (vehicle->speed <= kReverseBelowSpeed && inputs->brakeInput >= kReverseFromBrake && !vehicle->shiftingNow) {
            if (!vehicle->reversingNow) gearbox->ShiftReverse();
        } else if (vehicle->speed >= -kReverseBelowSpeed && vehicle->reversingNow && !vehicle->shiftingNow) {
            gearbox->ShiftToGear(0);
        }
    }
    if (cutThrottleWhenShifting && vehicle->shiftingNow) throttleInput = 0;
    // In reverse the brake pedal drives the vehicle and the throttle pedal slows it. Both values
    // come from the record, so the first assignment does not spoil the second. A vehicle without a
    // gearbox swaps too; other transmission types keep the pedals as they are.
    if (inverseThrottleBrakeOnReverse && vehicle->reversingNow && (!gearbox || automatic)) {
        throttleInput = inputs->brakeInput;
        brakeInput = inputs->throttleInput;
    }
    if (counterSteering) {
        // The correction only uses the steering range that is left, so the result stays within
        // -1..1. With steer 0.5, slip 0.4 and factor 0.5 the correction is 0.2, and steer becomes
        // 0.5 + 0.5 * 0.2 = 0.6. At full lock nothing is added.
        steerInput += (1 - std::abs(steerInput)) * Clamp(FrontSidewaysSlip(*vehicle) * counterSteerFactor, -1, 1);
    }
    if (steeringLimiter && vehicle->absoluteSpeed() >= kLimitSteeringFrom) {
        const float slip = SteeredSidewaysSlip(*vehicle);
        // More slip leaves less steering, on one side only. A slip of -0.3 gives a limit of 0.7
        // and allows -1..0.7; a slip of 0.3 allows -0.7..1. From a slip of 1 upwards that side is
        // closed completely, and at 0 neither clamp applies.
        const float limit = 1 - std::min(std::abs(slip), 1.f);
        if (slip < 0) steerInput = Clamp(steerInput, -1, limit);
        if (slip > 0) steerInput = Clamp(steerInput, -limit, 1);
    }
    // Comes last so that it scales the driver's steering and the corrections together. An empty
    // curve leaves steering unscaled.
    if (steeringCurve) steerInput *= steeringCurve->Evaluate(vehicle->absoluteSpeed());
}

// The gate for the command handlers. Since each input part hears the shared events, this check
// keeps a key press from acting on vehicles the player is not driving.
QVX_CarController* QVX_Input::Commanded() {
    QVX_CarController* const vehicle = CarController();
    return vehicle && vehicle->IsControllableByPlayer() ? vehicle : nullptr;
}

QVX_Gearbox* QVX_Input::CommandedGearbox() {
    QVX_CarController* const vehicle = Commanded();
    return vehicle ? vehicle->Gearbox() : nullptr;
}

void QVX_Input::Inform(const std::string& text) {
    const QVX_Settings* const settings = QVXSettings();
    // Messages appear only with the input debugger switched on; the commands themselves do not
    // depend on it.
    if (settings && settings->useInputDebugger) QVX_Events::Event_OnQVXUIInformer(text);
}

// The member pointer lets one function flip whichever aid it is given. The flag is held by
// reference, so the message shows the new state.
void QVX_Input::ToggleAid(bool QVX_Stability::*aid, const char* name) {
    QVX_CarController* const vehicle = Commanded();
    QVX_Stability* const stability = vehicle ? vehicle->Stability() : nullptr;
    if (!stability) return;
    bool& flag = stability->*aid;
    flag = !flag;
    Inform(fmt::format("Switched {} To {}", name, ToText(flag)));
}

void QVX_Input::OnSteeringHelper() { ToggleAid(&QVX_Stability::steeringHelper, "Steering Helper"); }
void QVX_Input::OnTractionHelper() { ToggleAid(&QVX_Stability::tractionHelper, "Traction Helper"); }
void QVX_Input::OnAngularDragHelper() { ToggleAid(&QVX_Stability::angularDragHelper, "Angular Drag Helper"); }
void QVX_Input::OnABS() { ToggleAid(&QVX_Stability::ABS, "ABS"); }
void QVX_Input::OnESP() { ToggleAid(&QVX_Stability::ESP, "ESP"); }
void QVX_Input::OnTCS() { ToggleAid(&QVX_Stability::TCS, "TCS"); }

namespace {

/// Toggles one of the lights part's switches; an indicator switch puts the other two out.
bool ToggleLight(QVX_Lights& lights, bool QVX_Lights::*flag) {
    bool& state = lights.*flag;
    state = !state;
    const bool QVX_Lights::*const indicators[] = {&QVX_Lights::indicatorsLeft, &QVX_Lights::indicatorsRight,
                                                  &QVX_Lights::indicatorsAll};
    // Headlight switches are not in the list and leave the others alone. With the left indicator
    // on, pressing right turns right on and left off; pressing left again instead just turns it
    // off, leaving all three out.
    if (std::find(std::begin(indicators), std::end(indicators), flag) != std::end(indicators)) {
        for (bool QVX_Lights::*other :
             {&QVX_Lights::indicatorsLeft, &QVX_Lights::indicatorsRight, &QVX_Lights::indicatorsAll}) {
            if (other != flag) lights.*other = false;
        }
    }
    return state;
}

}  // namespace

void QVX_Input::ToggleLights(bool QVX_Lights::*flag, const char* name) {
    QVX_CarController* const vehicle = Commanded();
    QVX_Lights* const lights = vehicle ? vehicle->Lights() : nullptr;
    if (!lights) return;
    // The switch is flipped while the message is being built, so it happens whether or not Inform
    // shows anything.
    Inform(fmt::format("Switched {} To {}", name, ToText(ToggleLight(*lights, flag))));
}

void QVX_Input::OnPressedLowBeamLights() { ToggleLights(&QVX_Lights::lowBeamHeadlights, "Low Beam Lights"); }
void QVX_Input::OnPressedHighBeamLights() { ToggleLights(&QVX_Lights::highBeamHeadlights, "High Beam Lights"); }
void QVX_Input::OnPressedLeftIndicatorLights() { ToggleLights(&QVX_Lights::indicatorsLeft, "Left Indicators"); }
void QVX_Input::OnPressedRightIndicatorLights() { ToggleLights(&QVX_Lights::indicatorsRight, "Right Indicators"); }
void QVX_Input::OnPressedIndicatorLights() { ToggleLights(&QVX_Lights::indicatorsAll, "All Indicators"); }

// Works as a toggle: the same command stops a running engine.
void QVX_Input::OnStartEngine() {
    QVX_CarController* const vehicle = Commanded();
    QVX_Engine* const engine = vehicle ? vehicle->Engine() : nullptr;
    if (!engine) return;
    // The text is chosen before the call, because starting or stopping may change engineRunning.
    const std::string text = engine->engineRunning ? "Killing Engine" : "Starting Engine";
    if (engine->engineRunning) {
        engine->StopEngine();
    } else {
        engine->StartEngine();
    }
    Inform(text);
}

void QVX_Input::OnStopEngine() {
    QVX_CarController* const vehicle = Commanded();
    QVX_Engine* const engine = vehicle ? vehicle->Engine() : nullptr;
    if (!engine) return;
    engine->StopEngine();
    Inform("Stopped Engine");
}

void QVX_Input::OnGearShiftedUp() {
    QVX_Gearbox* const gearbox = CommandedGearbox();
    if (!gearbox) return;
    // A request made during a shift is dropped, not queued. The other shift handlers follow the
    // same rule.
    if (!gearbox->shiftingNow) gearbox->ShiftUp();
    Inform("Shifted Up");
}

void QVX_Input::OnGearShiftedDown() {
    QVX_Gearbox* const gearbox = CommandedGearbox();
    if (!gearbox) return;
    if (!gearbox->shiftingNow) gearbox->ShiftDown();
    Inform("Shifted Down");
}

void QVX_Input::OnGearShiftedTo(int gearIndex) {
    QVX_Gearbox* const gearbox = CommandedGearbox();
    if (!gearbox) return;
    // The index goes to the gearbox unchecked here; the hub's own key callbacks raise -1 to 5.
    if (!gearbox->shiftingNow) gearbox->ShiftToGear(gearIndex);
    Inform(fmt::format("Shifted To: {}", gearIndex));
}

void QVX_Input::OnGearShiftedToN() {
    QVX_Gearbox* const gearbox = CommandedGearbox();
    if (!gearbox) return;
    if (!gearbox->shiftingNow) gearbox->ShiftToN();
    // Read after the request, so the message tells the state the gearbox is in now.
    const bool neutral = gearbox->currentGearState.gearState == QVX_Gearbox::GearState::Neutral;
    Inform(neutral ? "Shifted To N" : "Shifted From N");
}

void QVX_Input::OnGearToggle(QVX_Gearbox::TransmissionType transmissionType) {
    QVX_Gearbox* const gearbox = CommandedGearbox();
    if (!gearbox) return;
    gearbox->transmissionType = transmissionType;
    Inform(fmt::format("Automatic Gearbox = {}", ToString(transmissionType)));
}

void QVX_Input::OnAutomaticGear(QVX_Gearbox::SemiAutomaticDNRPGear semiAutomaticDNRPGear) {
    QVX_Gearbox* const gearbox = CommandedGearbox();
    if (!gearbox) return;
    // Choosing a selector position also changes the transmission type, whatever it was, which
    // turns off automatic reverse in VehicleControlledInputs.
    gearbox->transmissionType = QVX_Gearbox::TransmissionType::Automatic_DNRP;
    gearbox->automaticGearSelector = semiAutomaticDNRPGear;
    Inform(fmt::format("Automatic Gearbox = {}", ToString(semiAutomaticDNRPGear)));
}

namespace {

// Takes the vehicle as an argument because a free function cannot call the private Commanded. A
// null vehicle passes through as null.
QVX_OtherAddons* CommandedAddons(QVX_CarController* vehicle) {
    return vehicle ? vehicle->OtherAddonsManager() : nullptr;
}

}  // namespace

void QVX_Input::OnTrailerDetach() {
    QVX_OtherAddons* const addons = CommandedAddons(Commanded());
    QVX_TrailerAttacher* const attacher = addons ? addons->TrailAttacher() : nullptr;
    // Each link of the chain may be absent; without an attached trailer the command does nothing
    // and shows no message.
    QVX_TrailerController* const trailer = attacher ? attacher->attachedTrailer.Get() : nullptr;
    if (!trailer) return;
    trailer->DetachTrailer();
    Inform("Trailer Detached");
}

void QVX_Input::OnRecord() {
    QVX_OtherAddons* const addons = CommandedAddons(Commanded());
    QVX_Recorder* const recorder = addons ? addons->Recorder() : nullptr;
    if (!recorder) return;
    recorder->Record();
    // Record is called for starting and stopping alike, so the mode it leaves behind decides the
    // text.
    Inform(recorder->mode == QVX_Recorder::RecorderMode::Record ? "Recording Started" : "Recording Stopped");
}

void QVX_Input::OnReplay() {
    QVX_OtherAddons* const addons = CommandedAddons(Commanded());
    QVX_Recorder* const recorder = addons ? addons->Recorder() : nullptr;
    if (!recorder) return;
    recorder->Play();
    // As in OnRecord, the mode is read after the call to tell a start from a stop.
    Inform(recorder->mode == QVX_Recorder::RecorderMode::Play ? "Replaying Started" : "Replaying Stopped");
}

}  // namespace slipline
