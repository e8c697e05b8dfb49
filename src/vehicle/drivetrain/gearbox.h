#pragma once

#include <optional>
#include <vector>

#include "vehicle/core/component.h"
#include "vehicle/drivetrain/output.h"

namespace slipline {

/// Multiplies the clutch's torque by the gear's ratio and hands it to every differential. Picks gears by itself (plain
/// automatic, or an automatic with a D/N/R/P selector) or on command, makes every change a timed pass through neutral,
/// and refuses reverse above 20 km/h.
class QVX_Gearbox : public QVX_SinglePart<QVX_Gearbox> {
public:
    enum class TransmissionType { Manual, Automatic, Automatic_DNRP };
    /// Selector of the automatic with D/N/R/P.
    enum class SemiAutomaticDNRPGear { D, N, R, P };
    struct CurrentGearState {
        enum class GearState { Park, InReverseGear, Neutral, InForwardGear };
        GearState gearState = GearState::InForwardGear;
    };
    using GearState = CurrentGearState::GearState;

    bool overrideGear = false;  ///< An outside driver sets gear and state; the automatic logic is skipped.
    /// Forward ratios; index 0 is first gear, and reverse uses it too.
    std::vector<float> gearRatios{4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
    std::vector<float> gearRPMs;  ///< rpm; for display.
    int currentGear = 0;
    float gearInput = 0;  ///< 1 in a forward or reverse gear, 0 in park or neutral.
    bool forceToNGear = false;
    bool forceToRGear = false;
    CurrentGearState currentGearState;
    GearState defaultGearState = GearState::InForwardGear;  ///< Restored by Reload.
    std::vector<float> targetSpeeds;                        ///< km/h at which each gear reaches the top speed's rpm.
    float shiftingTime = 0.2f;                              ///< s that a change takes.
    bool shiftingNow = false;
    bool dontShiftTimer = true;         ///< Wait after each change before the next automatic one.
    float lastTimeShifted = 0;          ///< s; 1 after each change, falling with frame time.
    bool automaticTransmission = true;  ///< Kept for the template; no effect.
    TransmissionType transmissionType = TransmissionType::Automatic;
    SemiAutomaticDNRPGear automaticGearSelector = SemiAutomaticDNRPGear::D;
    float shiftThreshold = 0.8f;   ///< Share of the gear's target speed needed to shift up.
    float shiftUpRPM = 5500;       ///< rpm.
    float shiftDownRPM = 2750;     ///< rpm.
    float receivedTorqueAsNM = 0;  ///< N·m from the clutch.
    float producedTorqueAsNM = 0;  ///< N·m after the gear.
    QVX_Event_Output outputEvent;
    QVX_Output output;

    void ReceiveOutput(const QVX_Output& received) { receivedTorqueAsNM = received.NM; }

    // Commands. Each does nothing while a change is in progress.
    void ShiftUp();
    /// From first gear, into reverse.
    void ShiftDown();
    /// Refused above 20 km/h.
    void ShiftReverse();
    /// -1 is reverse.
    void ShiftToGear(int gear);
    /// Into neutral, or out of it into the forward gear.
    void ShiftToN();

    void OverrideGear(int targetGear, GearState gearState);
    /// The ratio of a gear, of the nearest one outside the table, or 0 without any.
    float GearRatio(int gear) const;
    /// Recomputed on every read.
    const std::vector<float>& TargetSpeeds() { return FindTargetSpeed(); }
    /// rpm: the engine's maximum through each gear.
    std::vector<float> GearRPMs();
    /// Ratios for 1 to 8 gears.
    void InitGears(int totalGears);
    /// Per gear, the vehicle's top speed scaled by the top gear's ratio over this one's (km/h); stored in
    /// `targetSpeeds`.
    const std::vector<float>& FindTargetSpeed();
    /// The lowest gear whose target speed is above the vehicle's speed; 0 when there is none.
    int FindEligibleGear() { return EligibleGear().value_or(0); }
    /// The automatic box's choice of this physics step: up, down to the eligible gear, or nothing.
    void AutomaticTransmission();
    void Reload() override;

protected:
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    std::optional<int> EligibleGear();
    void AutomaticTransmissionDNRP();
    /// Starts a change. The gearbox is in neutral until it ends.
    void Change(int gear);
    Routine ShiftTo(int gear);
    void Output();
};

const char* ToString(QVX_Gearbox::TransmissionType type);
const char* ToString(QVX_Gearbox::SemiAutomaticDNRPGear gear);

}  // namespace slipline
