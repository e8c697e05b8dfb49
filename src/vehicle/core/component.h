#pragma once

#include "platform/scene/object.h"
#include "vehicle/core/settings_cache.h"

namespace slipline {

class QVX_CarController;

/// What the vehicle root's initialisation pass calls on each of its parts.
class IQVX_Component {
public:
    virtual ~IQVX_Component() = default;
    virtual void Initialize(QVX_CarController& connectedCarController) = 0;
};

/// What the initialisation pass calls on each customization manager.
class IQVX_UpgradeComponent {
public:
    virtual ~IQVX_UpgradeComponent() = default;
    virtual void Initialize(QVX_CarController& connectedCarController) = 0;
};

/// A saved loadout that customization managers keep up to date.
class IQVX_LoadoutComponent {
public:
    virtual ~IQVX_LoadoutComponent() = default;
    virtual void UpdateLoadout(IQVX_UpgradeComponent& component) = 0;
};

/// Base of every vehicle part. A part finds its vehicle as the nearest QVX_CarController on or above its object, claims
/// its slot there, and clears its run-time state whenever it is switched on or off.
class QVX_Component : public Component, public IQVX_Component {
public:
    /// Finds and registers with the vehicle on first use; null when there is none above.
    QVX_CarController* CarController();
    void SetCarController(QVX_CarController* carController);

    QVX_Settings* QVXSettings() { return settings_.Settings(); }
    QVX_GroundMaterials* QVXGroundMaterials() { return settings_.GroundMaterials(); }
    QVX_ChangableWheels* QVXChangableWheels() { return settings_.ChangableWheels(); }
    QVX_SceneManager& QVXSceneManager() { return settings_.SceneManager(); }

    void Initialize(QVX_CarController& connectedCarController) override;
    /// Without a vehicle the part logs an error and disables itself.
    void Register(QVX_CarController* carController, QVX_Component& component);
    void CheckOnEnableDisable() { Reload(); }
    /// Clears the part's run-time state; runs whenever the part is enabled or disabled.
    virtual void Reload() {}

protected:
    void OnCreate() override;
    void OnEnable() override { CheckOnEnableDisable(); }
    void OnDisable() override { CheckOnEnableDisable(); }

    /// Fills the vehicle's slot for this kind of part. Answers false when the vehicle lacks the holder of that slot,
    /// and the part then disables itself.
    virtual bool ClaimSlot(QVX_CarController& /*vehicle*/) { return true; }
    /// A part that also works on its own, away from any vehicle, says false.
    virtual bool NeedsVehicle() const { return true; }

private:
    Ref<QVX_CarController> carController_;
    QVX_SettingsCache settings_;
};

/// Base of the parts of which a vehicle has one slot each (engine, clutch, gearbox, ...): each claims it itself.
template <class Self>
class QVX_SinglePart : public QVX_Component {
protected:
    bool ClaimSlot(QVX_CarController& vehicle) override;
};

/// Base of the scene helpers that are not vehicle parts: cameras, waypoints, props, stations, the singletons.
class QVX_GenericComponent : public Component {
public:
    QVX_Settings* QVXSettings() { return settings_.Settings(); }
    QVX_GroundMaterials* QVXGroundMaterials() { return settings_.GroundMaterials(); }
    QVX_SceneManager& QVXSceneManager() { return settings_.SceneManager(); }

private:
    QVX_SettingsCache settings_;
};

/// Base of the vehicle package's widgets and on-screen controls.
class QVX_UIComponent : public Component {
public:
    QVX_Settings* QVXSettings() { return settings_.Settings(); }
    QVX_SceneManager& QVXSceneManager() { return settings_.SceneManager(); }

private:
    QVX_SettingsCache settings_;
};

/// Finds a part where the framework keeps single parts: on a direct child.
struct QVX_TryGetComponentInChildren {
    /// The first direct child's T, in child order; the object itself and deeper descendants are not searched.
    template <class T>
    static T* Get(const Object& transform) {
        for (const Object* child : transform.Children()) {
            if (T* const found = child->Get<T>()) return found;
        }
        return nullptr;
    }
};

}  // namespace slipline
