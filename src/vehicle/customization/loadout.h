#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "vehicle/core/component.h"

namespace slipline {

/// A vehicle's handling, suspension and colour setup, as the player left it. Lengths are metres of suspension travel,
/// forces newtons per metre, dampers newton-seconds per metre, cambers degrees. The setup manager and the loadout hold
/// the same record.
struct QVX_CustomizationData {
    bool initialized = false;  ///< Filled from the vehicle once.
    float suspensionDistanceFront = 0.2f;
    float suspensionDistanceRear = 0.2f;
    float suspensionSpringForceFront = 55000;
    float suspensionSpringForceRear = 55000;
    float suspensionDamperFront = 3500;
    float suspensionDamperRear = 3500;
    float suspensionTargetFront = 0.5f;  ///< 0..1 along the travel, where the wheel rests.
    float suspensionTargetRear = 0.5f;
    float cambersFront = 0;
    float cambersRear = 0;
    // Stored and saved with the loadout; nothing applies them to the vehicle.
    float gearShiftingThreshold = 0.8f;
    float clutchThreshold = 0.1f;
    bool counterSteering = true;
    bool steeringLimiter = true;
    bool ABS = false;
    bool ESP = false;
    bool TCS = false;
    bool SH = false;
    bool NOS = false;
    bool revLimiter = false;
    bool automaticTransmission = false;
    Color headlightColor = kWhite;
    Color wheelSmokeColor = kWhite;

    QVX_CustomizationData() = default;
    /// Every field, in declaration order.
    QVX_CustomizationData(bool initialized, float suspensionDistanceFront, float suspensionDistanceRear,
                          float suspensionSpringForceFront, float suspensionSpringForceRear,
                          float suspensionDamperFront, float suspensionDamperRear, float suspensionTargetFront,
                          float suspensionTargetRear, float cambersFront, float cambersRear,
                          float gearShiftingThreshold, float clutchThreshold, bool counterSteering,
                          bool steeringLimiter, bool ABS, bool ESP, bool TCS, bool SH, bool NOS, bool revLimiter,
                          bool automaticTransmission, Color headlightColor, Color wheelSmokeColor);

    bool operator==(const QVX_CustomizationData&) const = default;
};

/// The paint that means "none chosen": the stock colours show.
inline constexpr Color kNoPaint{1, 1, 1, 0};

/// The saved customization of one vehicle: paint, parts shown, upgrade levels and the setup record. Every index is -1
/// for none. Saved as one JSON object whose keys are the field names in declaration order.
class QVX_CustomizationLoadout : public IQVX_LoadoutComponent {
public:
    Color paint = kNoPaint;
    int spoiler = -1;
    int siren = -1;
    int wheel = -1;  ///< Into the changeable wheels; -1 the stock ones.
    int engineLevel = 0;
    int handlingLevel = 0;
    int brakeLevel = 0;
    int speedLevel = 0;
    int decalIndexFront = -1;
    int decalIndexBack = -1;
    int decalIndexLeft = -1;
    int decalIndexRight = -1;
    int neonIndex = -1;
    std::shared_ptr<QVX_CustomizationData> customizationData = std::make_shared<QVX_CustomizationData>();

    /// Copies one manager's state into the record, chosen by the manager's kind.
    void UpdateLoadout(IQVX_UpgradeComponent& component) override;

    /// Compact JSON text.
    std::string ToJson() const;
    /// A default record with the text's values. Empty, and nothing to take, when the text is not JSON, a value has
    /// another type, a number is not finite or a suspension value is impossible. Missing keys keep their defaults,
    /// other keys are ignored.
    static std::optional<QVX_CustomizationLoadout> Parse(std::string_view text);
    /// Whether a suspension travel (m), rest position (0..1 of the travel), spring (N/m) or damper (N·s/m) can exist.
    static bool PossibleSuspension(const QVX_CustomizationData& data);
};

}  // namespace slipline
