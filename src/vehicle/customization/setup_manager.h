#pragma once

#include <memory>

#include "platform/core/color.h"
#include "vehicle/customization/loadout.h"
#include "vehicle/customization/upgrade_component.h"

namespace slipline {

class QVX_Axle;

/// A closed range of a setup value.
struct QVX_SetupRange {
    float minimum;
    float maximum;

    float Clamp(float value) const { return slipline::Clamp(value, minimum, maximum); }
};

/// How far a car's setup may go: a slider that the garage builds from these can't make the car undrivable or put its
/// body on the ground. Content fits them to each car; every setter keeps its value inside them.
struct QVX_SetupLimits {
    QVX_SetupRange suspensionDistance{0.05f, 0.5f};  ///< m of travel.
    QVX_SetupRange suspensionTarget{0, 1};           ///< Rest position along the travel.
    QVX_SetupRange springForce{5000, 200000};        ///< N/m.
    QVX_SetupRange damper{0, 20000};                 ///< N·s/m.
    QVX_SetupRange camber{-10, 10};                  ///< Degrees.
};

/// The customizer's manager of the vehicle's setup: headlight and wheel-smoke colours, camber, suspension travel,
/// spring, damper and rest position of each axle. It keeps the stock setup, read from the vehicle once, and the current
/// one, which is the loadout's own record. Every setter changes the vehicle, records the value, refreshes the loadout
/// and saves it when the customizer saves every change; a setter whose axle, lamps or smoke the vehicle lacks does
/// nothing.
class QVX_VehicleUpgrade_CustomizationManager : public QVX_UpgradeComponent {
public:
    /// The smoke's alpha, whatever colour it is given.
    static constexpr float kSmokeAlpha = 0.35f;

    std::shared_ptr<QVX_CustomizationData> customizationData = std::make_shared<QVX_CustomizationData>();
    std::shared_ptr<QVX_CustomizationData> customizationDataDefault = std::make_shared<QVX_CustomizationData>();
    QVX_SetupLimits limits;

    using QVX_UpgradeComponent::Initialize;
    /// Applies the loadout's setup at the end of the frame, capturing the stock one first.
    void Initialize();

    void SetHeadlightsColor(Color color);
    void SetSmokeColor(Color color);
    void SetFrontCambers(float camberAngle) { SetCamber(End::Front, camberAngle); }
    void SetRearCambers(float camberAngle) { SetCamber(End::Rear, camberAngle); }
    void SetFrontSuspensionsDistances(float distance) { SetDistance(End::Front, distance); }
    void SetRearSuspensionsDistances(float distance) { SetDistance(End::Rear, distance); }
    void SetFrontSuspensionsTargetPos(float targetPosition) { SetTarget(End::Front, targetPosition); }
    void SetRearSuspensionsTargetPos(float targetPosition) { SetTarget(End::Rear, targetPosition); }
    void SetAllSuspensionsTargetPos(float targetPosition);
    /// Only on an axle with both wheels: the left wheel's spring, with the new force, goes to both.
    void SetFrontSuspensionsSpringForce(float targetValue) { SetSpring(End::Front, Spring::Force, targetValue); }
    void SetRearSuspensionsSpringForce(float targetValue) { SetSpring(End::Rear, Spring::Force, targetValue); }
    void SetFrontSuspensionsSpringDamper(float targetValue) { SetSpring(End::Front, Spring::Damper, targetValue); }
    void SetRearSuspensionsSpringDamper(float targetValue) { SetSpring(End::Rear, Spring::Damper, targetValue); }

    /// Asks the damage part for a repair.
    void Repair();
    /// The stock setup back on the vehicle, recorded and saved like any change.
    void Restore();

    /// Which headlight's colour a capture records when the lamps differ.
    enum class Headlight { First, Last };
    /// Fills a record from the vehicle as it is now.
    void Capture(QVX_CustomizationData& data, Headlight headlight = Headlight::First);

private:
    enum class End { Front, Rear };
    enum class Spring { Force, Damper };

    Routine InitializeDelayed();
    /// Applies a whole record through the twelve setters.
    void Apply(const QVX_CustomizationData& data);
    QVX_Axle* AxleAt(End end);
    void SetCamber(End end, float angle);
    void SetDistance(End end, float distance);
    void SetTarget(End end, float targetPosition);
    void SetSpring(End end, Spring which, float value);
};

}  // namespace slipline
