#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/physics/contact.h"

namespace slipline {

class QVX_CarController;
class QVX_Camera;
class QVX_UIManager;

/// The vehicle package's announcements: vehicles, AI drivers and widgets say through these that they come and go, and
/// the scene manager listens. One set per application, reached through Shared<QVX_Events>().
struct QVX_Events {
    Event<QVX_CarController&> OnQVXSpawned;                    ///< A vehicle was enabled.
    Event<QVX_CarController&> OnQVXDestroyed;                  ///< A vehicle was disabled.
    Event<QVX_CarController&> OnQVXAISpawned;                  ///< An AI driver was enabled, with its vehicle.
    Event<QVX_CarController&> OnQVXAIDestroyed;                ///< An AI driver was disabled.
    Event<QVX_CarController&, const Contact&> OnQVXCollision;  ///< A vehicle's contact began or went on.
    Event<QVX_Camera&> OnQVXCameraSpawned;                     ///< The vehicle camera was enabled.
    Event<QVX_UIManager&> OnQVXUISpawned;                      ///< The vehicle dashboard was enabled.
    Event<QVX_UIManager&> OnQVXUIDestroyed;                    ///< The vehicle dashboard was disabled.
    Event<const std::string&> OnQVXUIInformer;                 ///< A text for the on-screen informer.
    Event<> OnBehaviorChanged;                                 ///< Another behaviour preset was selected.
    Event<> OnVehicleChanged;                                  ///< The player took another vehicle.
    Event<QVX_CarController&> OnVehicleChangedToVehicle;       ///< The same, with the new vehicle.

    static void Event_OnQVXSpawned(QVX_CarController& vehicle) { Get().OnQVXSpawned.Raise(vehicle); }
    static void Event_OnQVXDestroyed(QVX_CarController& vehicle) { Get().OnQVXDestroyed.Raise(vehicle); }
    static void Event_OnQVXAISpawned(QVX_CarController& vehicle) { Get().OnQVXAISpawned.Raise(vehicle); }
    static void Event_OnQVXAIDestroyed(QVX_CarController& vehicle) { Get().OnQVXAIDestroyed.Raise(vehicle); }
    static void Event_OnQVXCollision(QVX_CarController& vehicle, const Contact& contact) {
        Get().OnQVXCollision.Raise(vehicle, contact);
    }
    static void Event_OnQVXCameraSpawned(QVX_Camera& camera) { Get().OnQVXCameraSpawned.Raise(camera); }
    static void Event_OnQVXUISpawned(QVX_UIManager& canvas) { Get().OnQVXUISpawned.Raise(canvas); }
    static void Event_OnQVXUIDestroyed(QVX_UIManager& canvas) { Get().OnQVXUIDestroyed.Raise(canvas); }
    static void Event_OnQVXUIInformer(const std::string& text) { Get().OnQVXUIInformer.Raise(text); }
    static void Event_OnBehaviorChanged() { Get().OnBehaviorChanged.Raise(); }
    static void Event_OnVehicleChanged() { Get().OnVehicleChanged.Raise(); }
    static void Event_OnVehicleChangedToVehicle(QVX_CarController& vehicle) {
        Get().OnVehicleChangedToVehicle.Raise(vehicle);
    }

private:
    static QVX_Events& Get() { return Shared<QVX_Events>(); }
};

}  // namespace slipline
