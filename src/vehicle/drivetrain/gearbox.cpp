/*
 * Each physics step the gearbox settles its gear state, then multiplies the received torque by the
 * current ratio and divides it among the active differentials. Changes by number, whether
 * requested or automatic, go through Change and the ShiftTo routine, and shiftingNow blocks new
 * ones until it ends. The gear number and the gear state are separate: the number picks the ratio,
 * while the state decides direction and whether torque passes at all. Gears count from 0, and
 * reverse shares gear 0.
 */
#include "vehicle/drivetrain/gearbox.h"

#include "platform/core/time.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/drivetrain/engine.h"

namespace slipline {
namespace {

constexpr float kFastestReverseShift = 20;     ///< km/h.
constexpr float kShiftTimerAfterChange = 1;    ///< s.
constexpr float kShiftTimerLongest = 10;       ///< s.
constexpr float kAutomaticWaitsAbove = 0.02f;  ///< s left on the post-shift timer.
constexpr int kReverse = -1;

/// Ratios for one to eight gears.
const std::vector<float> kGearSets[] = {
    {1.0f},
    {2.0f, 1.0f},
    {3.0f, 1.6f, 1.0f},
    {3.6f, 2.1f, 1.4f, 1.0f},
    {3.9f, 2.4f, 1.6f, 1.2f, 0.95f},
    {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f},
    {4.6f, 2.9f, 2.0f, 1.5f, 1.2f, 1.0f, 0.8f},
    {4.7f, 3.1f, 2.2f, 1.7f, 1.35f, 1.1f, 0.9f, 0.75f},
};

}  // namespace

void QVX_Gearbox::Reload() {
    shiftingNow = false;
    lastTimeShifted = 0;
    currentGearState.gearState = defaultGearState;
    currentGear = 0;
    gearInput = 0;
    receivedTorqueAsNM = producedTorqueAsNM = 0;
}

// Runs down the pause that ShiftTo starts after a change; the automatic logic waits for it.
void QVX_Gearbox::OnFrame() {
    if (lastTimeShifted > 0) lastTimeShifted -= Time::Delta();
    lastTimeShifted = Clamp(lastTimeShifted, 0, kShiftTimerLongest);
}

void QVX_Gearbox::OnPhysicsStep() {
    if (!overrideGear) {
        if (transmissionType == TransmissionType::Automatic) AutomaticTransmission();
        if (transmissionType == TransmissionType::Automatic_DNRP) AutomaticTransmissionDNRP();
        // Later lines win: forced reverse beats forced neutral, and a shift in progress beats
        // both, so no torque passes until ShiftTo sets the new state.
        if (forceToNGear) currentGearState.gearState = GearState::Neutral;
        if (forceToRGear) currentGearState.gearState = GearState::InReverseGear;
        if (shiftingNow) currentGearState.gearState = GearState::Neutral;
        const GearState state = currentGearState.gearState;
        // Under overrideGear this line is skipped and gearInput keeps its last value.
        gearInput = state == GearState::Park || state == GearState::Neutral ? 0 : 1;
    }
    Output();
}

const std::vector<float>& QVX_Gearbox::FindTargetSpeed() {
    const QVX_CarController* const vehicle = CarController();
    const float maximumSpeed = vehicle ? vehicle->maximumSpeed : 0;
    targetSpeeds.resize(gearRatios.size());
    for (std::size_t gear = 0; gear < gearRatios.size(); ++gear) {
        // A gear's top speed is inversely proportional to its ratio, and the last gear reaches the
        // maximum. Ratios 3.0, 1.6 and 1.0 with a maximum of 240 give 80, 150 and 240.
        targetSpeeds[gear] = maximumSpeed * gearRatios.back() / gearRatios[gear];
    }
    return targetSpeeds;
}

// Picks the lowest gear whose target exceeds the speed: with targets 80, 150 and 240, a speed of
// 100 gives gear 1. This relies on ratios that fall from gear to gear. Empty when no target is
// higher or there is no vehicle.
std::optional<int> QVX_Gearbox::EligibleGear() {
    const QVX_CarController* const vehicle = CarController();
    if (!vehicle) return std::nullopt;
    const std::vector<float>& targets = FindTargetSpeed();
    for (std::size_t gear = 0; gear < targets.size(); ++gear) {
        if (targets[gear] > vehicle->speed) return static_cast<int>(gear);
    }
    return std::nullopt;
}

void QVX_Gearbox::AutomaticTransmission() {
    const QVX_CarController* const vehicle = CarController();
    if (overrideGear || !vehicle || gearRatios.empty()) return;
    const float rpm = vehicle->engineRPM;
    const bool reversing = currentGearState.gearState == GearState::InReverseGear;
    const auto gears = static_cast<int>(gearRatios.size());

    // The index is clamped because OverrideGear stores its gear unchecked.
    const float target = FindTargetSpeed()[static_cast<std::size_t>(std::clamp(currentGear, 0, gears - 1))];
    // Wheel speed and vehicle speed must both be near the gear's target, so spinning wheels on a
    // slow car do not cause an upshift. The top gear can pass this test, but ShiftUp then does
    // nothing.
    const bool upCandidate = currentGear < gears && !reversing && rpm >= shiftUpRPM &&
                             vehicle->wheelRPM2Speed >= target * shiftThreshold &&
                             vehicle->speed >= target * shiftThreshold;
    const bool shiftUp = upCandidate && !shiftingNow;
    // Faster than every gear's target there is no gear to drop into, and the box stays where it is.
    const std::optional<int> eligible = EligibleGear();
    const bool downCandidate =
        currentGear >= 1 && !reversing && rpm <= shiftDownRPM && eligible && *eligible != currentGear;

    // With dontShiftTimer off the pause is cleared, and the next change may follow at once.
    if (!dontShiftTimer) lastTimeShifted = 0;
    if (shiftingNow || lastTimeShifted > kAutomaticWaitsAbove) return;
    // Goes straight to the eligible gear and may skip several. The rpm conditions of the two
    // shifts exclude each other as long as shiftDownRPM lies below shiftUpRPM.
    if (downCandidate) ShiftToGear(*eligible);
    if (shiftUp) ShiftUp();
}

// The selector rewrites the gear state on each step, so a state set elsewhere, as by ShiftToN,
// lasts only until the next one.
void QVX_Gearbox::AutomaticTransmissionDNRP() {
    if (overrideGear) return;
    switch (automaticGearSelector) {
        case SemiAutomaticDNRPGear::D: currentGearState.gearState = GearState::InForwardGear; break;
        case SemiAutomaticDNRPGear::N: currentGearState.gearState = GearState::Neutral; break;
        case SemiAutomaticDNRPGear::R: currentGearState.gearState = GearState::InReverseGear; break;
        case SemiAutomaticDNRPGear::P: currentGearState.gearState = GearState::Park; break;
    }
    AutomaticTransmission();
}

void QVX_Gearbox::ShiftUp() {
    if (shiftingNow) return;
    if (transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != SemiAutomaticDNRPGear::D) {
        return;
    }
    // Out of reverse the box enters gear 0 instead of counting up from the current gear.
    if (currentGearState.gearState == GearState::InReverseGear) {
        Change(0);
    } else if (currentGear < static_cast<int>(gearRatios.size()) - 1) {
        Change(currentGear + 1);
    }
}

void QVX_Gearbox::ShiftDown() {
    if (shiftingNow) return;
    if (transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != SemiAutomaticDNRPGear::D) {
        return;
    }
    if (currentGear >= 1) {
        Change(currentGear - 1);
    } else {
        // Below gear 0 comes reverse. With a DNRP selector this has no effect, since getting here
        // needs D and ShiftReverse needs R.
        ShiftReverse();
    }
}

void QVX_Gearbox::ShiftReverse() {
    if (shiftingNow) return;
    if (transmissionType == TransmissionType::Automatic_DNRP && automaticGearSelector != SemiAutomaticDNRPGear::R) {
        return;
    }
    const QVX_CarController* const vehicle = CarController();
    // The speed is compared with its sign, so only forward motion above 20 km/h refuses reverse.
    if (vehicle && vehicle->speed > kFastestReverseShift) return;
    Change(kReverse);
}

void QVX_Gearbox::ShiftToGear(int gear) {
    if (!shiftingNow) Change(gear);
}

// Toggles at once, without the shifting delay. Leaving neutral always selects forward, even if the
// box was in reverse before.
void QVX_Gearbox::ShiftToN() {
    if (shiftingNow) return;
    GearState& state = currentGearState.gearState;
    state = state == GearState::Neutral ? GearState::InForwardGear : GearState::Neutral;
}

void QVX_Gearbox::Change(int gear) { StartRoutine(ShiftTo(gear)); }

// The old gear number stays in place during the wait, while OnPhysicsStep holds the state in
// neutral. Afterwards the pause starts and the new state and number are set together.
Routine QVX_Gearbox::ShiftTo(int gear) {
    shiftingNow = true;
    co_await Seconds(shiftingTime);
    lastTimeShifted = kShiftTimerAfterChange;
    currentGearState.gearState = gear == kReverse ? GearState::InReverseGear : GearState::InForwardGear;
    shiftingNow = false;
    // Reverse, -1, is clamped to 0 and so uses the first ratio; numbers past the last gear become
    // the last gear.
    currentGear = std::clamp(gear, 0, std::max(0, static_cast<int>(gearRatios.size()) - 1));
}

void QVX_Gearbox::OverrideGear(int targetGear, GearState gearState) {
    currentGear = targetGear;
    currentGearState.gearState = gearState;
}

float QVX_Gearbox::GearRatio(int gear) const {
    // Without ratios the result is 0, so no torque is produced.
    if (gearRatios.empty()) return 0;
    return gearRatios[static_cast<std::size_t>(std::clamp(gear, 0, static_cast<int>(gearRatios.size()) - 1))];
}

// The gearbox's output rpm in each gear at the engine's maximum: 7000 rpm with ratio 2.0 gives
// 3500. Without an engine the entries are 0.
std::vector<float> QVX_Gearbox::GearRPMs() {
    QVX_CarController* const vehicle = CarController();
    const QVX_Engine* const engine = vehicle ? vehicle->Engine() : nullptr;
    std::vector<float> rpms;
    for (const float ratio : gearRatios) rpms.push_back(engine ? engine->maxEngineRPM / ratio : 0);
    return rpms;
}

void QVX_Gearbox::InitGears(int totalGears) {
    // Counts outside 1 to 8 are brought to the nearest set, so 0 gives a single gear.
    const int count = std::clamp(totalGears, 1, static_cast<int>(std::size(kGearSets)));
    gearRatios = kGearSets[count - 1];
}

void QVX_Gearbox::Output() {
    producedTorqueAsNM = receivedTorqueAsNM * GearRatio(currentGear) * gearInput;
    // The ratios hold no sign, so reverse is applied here. 300 N·m at ratio 2.0 becomes -600, and
    // two active differentials receive -300 each.
    if (currentGearState.gearState == GearState::InReverseGear) producedTorqueAsNM = -producedTorqueAsNM;
    QVX_CarController* const vehicle = CarController();
    const int differentials = vehicle ? vehicle->ActiveDifferentials() : 0;
    // With no active differential the event still goes out, carrying 0, and the division by zero
    // is avoided.
    output.NM = differentials >= 1 ? producedTorqueAsNM / static_cast<float>(differentials) : 0;
    outputEvent.Raise(output);
}

const char* ToString(QVX_Gearbox::TransmissionType type) {
    switch (type) {
        case QVX_Gearbox::TransmissionType::Manual: return "Manual";
        case QVX_Gearbox::TransmissionType::Automatic: return "Automatic";
        case QVX_Gearbox::TransmissionType::Automatic_DNRP: return "Automatic_DNRP";
    }
    return "";
}

const char* ToString(QVX_Gearbox::SemiAutomaticDNRPGear gear) {
    switch (gear) {
        case QVX_Gearbox::SemiAutomaticDNRPGear::D: return "D";
        case QVX_Gearbox::SemiAutomaticDNRPGear::N: return "N";
        case QVX_Gearbox::SemiAutomaticDNRPGear::R: return "R";
        case QVX_Gearbox::SemiAutomaticDNRPGear::P: return "P";
    }
    return "";
}

}  // namespace slipline
