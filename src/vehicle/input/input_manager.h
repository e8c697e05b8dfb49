#pragma once

#include <memory>

#include "platform/core/event.h"
#include "platform/input/action.h"
#include "vehicle/core/singleton.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/input/inputs.h"

namespace slipline {

/// The one place where driver input enters the vehicle package. Each frame it fills one shared input record from the
/// input actions (keyboard, gamepad, mouse) or from the on-screen controls, unless an outside caller has frozen it with
/// a record of its own. Discrete commands (gears, lights, engine, aids, camera, record and replay, trailer, options)
/// are not polled: they are raised as events, from the actions' callbacks and from the dashboard's buttons.
///
/// Made on first use of Instance and kept across scene loads; a second one destroys itself.
class QVX_InputManager : public QVX_Singleton<QVX_InputManager> {
public:
    using TransmissionType = QVX_Gearbox::TransmissionType;
    using SemiAutomaticDNRPGear = QVX_Gearbox::SemiAutomaticDNRPGear;

    // The kinds of command event.
    using onGearShiftedUp = Event<>;
    using onGearShiftedDown = Event<>;
    using onGearShiftedTo = Event<int>;  ///< 0 is first gear, -1 reverse.
    using onGearShiftedToN = Event<>;
    using onGearToggle = Event<TransmissionType>;
    using onAutomaticGear = Event<SemiAutomaticDNRPGear>;
    using onChangedCamera = Event<>;
    using onLookBackCamera = Event<bool>;
    using onHoldOrbitCamera = Event<bool>;
    using onPressedLowBeamLights = Event<>;
    using onPressedHighBeamLights = Event<>;
    using onPressedLeftIndicatorLights = Event<>;
    using onPressedRightIndicatorLights = Event<>;
    using onPressedIndicatorLights = Event<>;
    using onStartEngine = Event<>;
    using onStopEngine = Event<>;
    using onSteeringHelper = Event<>;
    using onTractionHelper = Event<>;
    using onAngularDragHelper = Event<>;
    using onABS = Event<>;
    using onESP = Event<>;
    using onTCS = Event<>;
    using onRecord = Event<>;
    using onReplay = Event<>;
    using onTrailerDetach = Event<>;
    using onOptions = Event<>;

    /// The command events of one application; listeners subscribe while they are enabled.
    struct Commands {
        onGearShiftedUp OnGearShiftedUp;
        onGearShiftedDown OnGearShiftedDown;
        onGearShiftedTo OnGearShiftedTo;
        onGearShiftedToN OnGearShiftedToN;
        onGearToggle OnGearToggle;
        onAutomaticGear OnAutomaticGear;
        onChangedCamera OnChangedCamera;
        onLookBackCamera OnLookBackCamera;
        onHoldOrbitCamera OnHoldOrbitCamera;
        onPressedLowBeamLights OnPressedLowBeamLights;
        onPressedHighBeamLights OnPressedHighBeamLights;
        onPressedLeftIndicatorLights OnPressedLeftIndicatorLights;
        onPressedRightIndicatorLights OnPressedRightIndicatorLights;
        onPressedIndicatorLights OnPressedIndicatorLights;
        onStartEngine OnStartEngine;
        onStopEngine OnStopEngine;
        onSteeringHelper OnSteeringHelper;
        onTractionHelper OnTractionHelper;
        onAngularDragHelper OnAngularDragHelper;
        onABS OnABS;
        onESP OnESP;
        onTCS OnTCS;
        onRecord OnRecord;
        onReplay OnReplay;
        onTrailerDetach OnTrailerDetach;
        onOptions OnOptions;
    };

    /// The current application's command events.
    static Commands& Events() { return Shared<Commands>(); }

    /// The record filled each frame; the one that the player's vehicle reads.
    std::shared_ptr<QVX_Inputs> inputs = std::make_shared<QVX_Inputs>();
    /// The asset's actions, taken when enabled; null when the resources have none.
    InputActionAsset* inputActionsInstance = nullptr;
    /// While true the record is left as the override caller set it.
    bool overrideInputs = false;

    /// From now on the hub writes nothing into the record, which becomes the caller's.
    void OverrideInputs(std::shared_ptr<QVX_Inputs> overriddenInputs);
    /// The next frame writes into the caller's record again.
    void DisableOverrideInputs() { overrideInputs = false; }
    const std::shared_ptr<QVX_Inputs>& GetInputs() const { return inputs; }

    // Raisers, for the actions and for buttons. Each does nothing while its event has no listener.
    void GearShiftUp() { Events().OnGearShiftedUp.Raise(); }
    void GearShiftDown() { Events().OnGearShiftedDown.Raise(); }
    void GearShiftToN() { Events().OnGearShiftedToN.Raise(); }
    void ToggleGear(TransmissionType transmissionType) { Events().OnGearToggle.Raise(transmissionType); }
    void AutomaticGear(SemiAutomaticDNRPGear semiAutomaticDNRPGear) {
        Events().OnAutomaticGear.Raise(semiAutomaticDNRPGear);
    }
    void ChangeCamera() { Events().OnChangedCamera.Raise(); }
    void LookBackCamera(bool state) { Events().OnLookBackCamera.Raise(state); }
    void HoldOrbitCamera(bool state) { Events().OnHoldOrbitCamera.Raise(state); }
    void LowBeamHeadlights() { Events().OnPressedLowBeamLights.Raise(); }
    void HighBeamHeadlights() { Events().OnPressedHighBeamLights.Raise(); }
    void IndicatorLeftlights() { Events().OnPressedLeftIndicatorLights.Raise(); }
    void IndicatorRightlights() { Events().OnPressedRightIndicatorLights.Raise(); }
    void Indicatorlights() { Events().OnPressedIndicatorLights.Raise(); }
    void StartEngine() { Events().OnStartEngine.Raise(); }
    void StopEngine() { Events().OnStopEngine.Raise(); }
    void SteeringHelper() { Events().OnSteeringHelper.Raise(); }
    void TractionHelper() { Events().OnTractionHelper.Raise(); }
    void AngularDragHelper() { Events().OnAngularDragHelper.Raise(); }
    void ABS() { Events().OnABS.Raise(); }
    void ESP() { Events().OnESP.Raise(); }
    void TCS() { Events().OnTCS.Raise(); }
    void Record() { Events().OnRecord.Raise(); }
    void Replay() { Events().OnReplay.Raise(); }
    void TrailDetach() { Events().OnTrailerDetach.Raise(); }
    void Options() { Events().OnOptions.Raise(); }

    // Callbacks of the button actions; the context is not needed.
    void GearShiftUp_performed(const InputActionContext&) { GearShiftUp(); }
    void GearShiftDown_performed(const InputActionContext&) { GearShiftDown(); }
    void NGear_performed(const InputActionContext&) { GearShiftToN(); }
    void _1stGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(0); }
    void _2ndGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(1); }
    void _3rdGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(2); }
    void _4thGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(3); }
    void _5thGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(4); }
    void _6thGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(5); }
    void _RGear_performed(const InputActionContext&) { Events().OnGearShiftedTo.Raise(-1); }
    void TrailDetach_performed(const InputActionContext&) { TrailDetach(); }
    void ChangeCamera_performed(const InputActionContext&) { ChangeCamera(); }
    void LookBackCamera_performed(const InputActionContext&) { LookBackCamera(true); }
    void LookBackCamera_canceled(const InputActionContext&) { LookBackCamera(false); }
    void HoldOrbitCamera_performed(const InputActionContext&) { HoldOrbitCamera(true); }
    void HoldOrbitCamera_canceled(const InputActionContext&) { HoldOrbitCamera(false); }
    void StartEngine_performed(const InputActionContext&) { StartEngine(); }
    void LowBeamHeadlights_performed(const InputActionContext&) { LowBeamHeadlights(); }
    void HighBeamHeadlights_performed(const InputActionContext&) { HighBeamHeadlights(); }
    void IndicatorLeftlights_performed(const InputActionContext&) { IndicatorLeftlights(); }
    void IndicatorRightlights_performed(const InputActionContext&) { IndicatorRightlights(); }
    void Indicatorlights_performed(const InputActionContext&) { Indicatorlights(); }
    void Record_performed(const InputActionContext&) { Record(); }
    void Replay_performed(const InputActionContext&) { Replay(); }

    /// Reads the actions into the record; unchanged without an asset.
    QVX_Inputs& KeyboardInputs();
    /// Copies the on-screen controls into the record; unchanged when the scene has none.
    QVX_Inputs& MobileInputs();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    /// Adds the callbacks to the maps until the hub is disabled.
    void Subscribe(InputActionAsset& asset);
};

/// Positions of the maps and actions that the hub reads. The asset must hold them in this order.
namespace QVX_InputActionIndex {

inline constexpr int kDriving = 0, kCamera = 1, kReplay = 2;

// Driving map.
inline constexpr int kThrottle = 0, kBrake = 1, kSteer = 2, kHandbrake = 3, kStartEngine = 4, kLowBeam = 5,
                     kHighBeam = 6, kRightIndicator = 7, kLeftIndicator = 8, kAllIndicators = 9, kGearUp = 10,
                     kGearDown = 11, kNos = 12, kTrailerDetach = 13, kNeutral = 14, kFirstGear = 15, kSixthGear = 20,
                     kReverse = 21, kClutch = 22;
// Camera map.
inline constexpr int kLook = 0, kChangeCamera = 1, kLookBack = 2, kUnused = 3, kHoldOrbit = 4;
// Replay map.
inline constexpr int kRecord = 0, kReplayPlay = 1;

}  // namespace QVX_InputActionIndex
}  // namespace slipline
