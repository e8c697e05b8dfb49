/*
 * Runs the content registrations one after another in a fixed sequence: vehicle settings and input
 * actions, then the car, traffic and truck templates, then game settings, with scenes last.
 */
#include "content/content.h"

#include "content/cars/car_template.h"
#include "content/cars/truck.h"
#include "content/scenes/scenes.h"
#include "content/settings/game_settings.h"
#include "content/settings/input_actions.h"
#include "content/settings/vehicle_settings.h"
#include "content/world/city_traffic.h"

namespace slipline::content {

void RegisterAll() {
    RegisterVehicleSettings();
    RegisterInputActions();
    RegisterPlayerCarTemplates();
    RegisterTrafficAssets();
    RegisterTruckTemplates();
    RegisterGameSettings();
    RegisterScenes();
}

}  // namespace slipline::content
