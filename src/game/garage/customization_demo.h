#pragma once

#include "platform/physics/contact.h"
#include "vehicle/core/component.h"

namespace slipline {

class QVX_Camera;
class QVX_CarController;

/// The customization view of a sample scene: it parks a vehicle at a spot, takes the player's control away, and
/// swaps the vehicle camera for a showroom camera and the customization screen; and back.
class QVX_CustomizationDemo : public QVX_GenericComponent {
public:
    Ref<QVX_CarController> vehicle;  ///< Being customized; empty otherwise.
    Ref<Object> showroomCamera;
    Ref<Object> QVXCamera;  ///< The vehicle camera's object.
    Ref<Object> modificationCanvas;
    Ref<Object> location;  ///< Where the vehicle stands while it is customized; it stays put without one.

    /// The cached one, else the first in the scene.
    static QVX_CustomizationDemo* Instance();

    void EnableCustomization(QVX_CarController& carController);
    void DisableCustomization();
};

/// A zone that takes a vehicle with a customizer into the customization view when it drives in. The zone's marker
/// stays hidden until that vehicle is 30 m away again. It sits on the zone's trigger collider; `trigger` is the marker
/// that shows where the zone is.
class QVX_CustomizationTrigger : public QVX_GenericComponent, public ContactListener {
public:
    /// m from the zone that a vehicle must go before the zone shows again.
    static constexpr float kRearmDistance = 30;

    Ref<Object> trigger;
    Ref<QVX_CarController> vehicle;  ///< The vehicle that entered, until it is far enough away.

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnFrame() override;
};

}  // namespace slipline
