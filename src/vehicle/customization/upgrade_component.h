#pragma once

#include <memory>

#include "vehicle/core/component.h"

namespace slipline {

class QVX_Customizer;
class QVX_CustomizationLoadout;

/// Base of the customizer's managers: a vehicle part that reaches the vehicle's customizer, its loadout and the saved
/// settings. Without a customizer each of these logs an error and does nothing.
class QVX_UpgradeComponent : public QVX_Component, public IQVX_UpgradeComponent {
public:
    using QVX_Component::Initialize;
    void Initialize(QVX_CarController& connectedCarController) override {
        QVX_Component::Initialize(connectedCarController);
    }

    /// The vehicle's current loadout; null without a customizer.
    QVX_CustomizationLoadout* Loadout();
    void Save();
    void Load();
    /// Copies this manager's state into the loadout.
    void Refresh(IQVX_UpgradeComponent& component);

    /// The vehicle's customizer, without a word when there is none.
    QVX_Customizer* Customizer();

protected:
    /// The common end of a saving operation: the loadout takes this manager's state, and the store takes the loadout
    /// when the customizer saves every change.
    void RefreshAndSave();

private:
    /// The customizer, or an error line.
    QVX_Customizer* Required();
};

}  // namespace slipline
