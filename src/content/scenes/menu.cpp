#include "content/scenes/menu.h"

#include "content/screens/menu_screens.h"
#include "content/screens/race_screen.h"
#include "content/screens/theme.h"
#include "content/world/showroom.h"
#include "game/lobby/lobby_manager.h"
#include "game/lobby/player_numbering.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/showroom_camera.h"
#include "game/options/quality_settings_applier.h"
#include "platform/audio/audio_listener.h"
#include "platform/net/network_view.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::content {
namespace {

constexpr int kLobbyViewId = 900;  ///< Clear of the showroom cars' views, which are numbered from 1.

/// The maps of the map choice, in the order of their cards.
const std::vector<MapChoice>& Maps() {
    static const std::vector<MapChoice> maps{
        {.widget = "MapCity",
         .scene = "city",
         .title = "Port town",
         .description = "Free roam by the sea: docks, roundabouts, a runway and challenges.",
         .icon = Icon::kMap},
        {.widget = "MapCircuit",
         .scene = "circuit",
         .title = "Night circuit",
         .description = "A floodlit drift track with barriers and checkpoints.",
         .icon = Icon::kFlag},
    };
    return maps;
}

void AddCamera(Scene& scene, Object& target) {
    Object& rig = scene.Add("Showroom Camera", {{0, 2.5f, -8}, kIdentity});
    rig.tag = "MainCamera";
    Camera& lens = rig.Add<Camera>();
    lens.fieldOfView = 38;
    lens.nearClip = 0.1f;
    lens.farClip = 120;
    lens.postProcessing = true;
    rig.Add<AudioListener>();
    PostProcessVolume& look = rig.AddChild("Post Processing").Add<PostProcessVolume>();
    look.bloomIntensity = 0.7f;
    look.vignette = 0.3f;

    KZ_ShowroomCamera& orbit = rig.Add<KZ_ShowroomCamera>();
    orbit.target = target;
    orbit.distance = 9.5f;
    orbit.orbitSpeed = 6;
    orbit.orbitX = 215;
    orbit.orbitY = 9;
    orbit.minY = 4;
    orbit.maxY = 32;
    rig.Add<KZ_QualitySettingsApplier>();
}

}  // namespace

void BuildMenu(Scene& scene) {
    QVX_SceneManager& vehicles = scene.Add("Scene Manager").Add<QVX_SceneManager>();
    // Every showroom car is announced; only the menu says which one is shown.
    vehicles.registerLastVehicleAsPlayer = false;
    const Showroom showroom = BuildShowroom(scene);
    AddCamera(scene, showroom.cameraTarget);

    KZ_MainMenuManager& manager = scene.Add("Main Menu Manager").Add<KZ_MainMenuManager>();
    manager.spawnPoint = showroom.spawnPoint;
    // Lit lamps throw their beams across the floor; the soft box lights the car instead.
    manager.headlightsEnabled = false;
    manager.storePageUrl = "https://slipline.example/more-games";
    // The lobby's kick goes out on its view; the numbering lives on into the race.
    Object& online = scene.Add("Lobby Manager");
    online.Add<NetworkView>().sceneViewId = kLobbyViewId;
    KZ_AurexLobbyManager& lobby = online.Add<KZ_AurexLobbyManager>();
    scene.Add("Player Numbering").Add<KZ_PlayerNumbering>();
    BuildMenuScreens(scene.Add("Menu Canvas"), manager, lobby, Maps());
    AddMessageLineAndMusic(scene);
}

}  // namespace slipline::content
