#pragma once

#include "platform/scene/template.h"
#include "vehicle/customization/upgrade_component.h"

namespace slipline {

/// The customizer's manager of the wheels: it puts a copy of an entry of the changeable-wheels list on every wheel,
/// mirrored on the right, and sizes the wheel colliders to it. Earlier copies are hidden, never destroyed, and shown
/// again when their wheel is chosen again; a hidden clone of the stock wheel brings the stock look back.
class QVX_VehicleUpgrade_WheelManager : public QVX_UpgradeComponent {
public:
    /// Into the changeable wheels; -1 the stock ones.
    int wheelIndex = -1;
    Ref<Object> defaultWheelObj;

    /// The hidden clone of the stock wheel, made on first use from the first wheel's model; null without one.
    Object* DefaultWheelObj();

    using QVX_UpgradeComponent::Initialize;
    void Initialize();
    /// Puts that entry of the list on, and saves the choice; -1 changes nothing.
    void UpdateWheel(int index);
    void UpdateWheelWithoutSave(int index);
    /// The stock wheels back; not recorded, not saved.
    void Restore();

    /// A copy of `wheel` on every wheel model, the old ones hidden; `applyRadius` fits the colliders to its size.
    void ChangeWheels(const Template& wheel, bool applyRadius);
    void ChangeWheels(Object* wheel, bool applyRadius);

private:
    /// Puts the entry on and takes its index; -1 only takes the index. False when nothing was put on.
    bool Choose(int index);
    /// The list's entry, or null with an error line.
    const Template* Entry(int index, bool report);
    void Fit(const std::string& name, const std::function<Object&(Object& model)>& copy, float radius,
             bool applyRadius);
};

}  // namespace slipline
