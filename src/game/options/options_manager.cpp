/*
 * Connects the options widgets with the saved preferences. OnEnable fills the widgets without
 * notifications, so showing a value doesn't trigger the setter that would save it again. Each
 * setter saves first and then raises the shared OnOptionsChanged event; controller kind and
 * quality level are also applied directly. The static getters read the preferences themselves, so
 * other code, such as the main menu with its volume, can use them without an options screen in the
 * scene.
 */
#include "game/options/options_manager.h"

#include <array>
#include <string_view>

#include "game/profile/settings.h"
#include "game/race/gameplay_manager.h"
#include "platform/host/application.h"
#include "platform/render/quality.h"
#include "platform/scene/find.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "vehicle/core/qvx.h"
#include "vehicle/core/typed_prefs.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

using MobileController = QVX_Settings::MobileController;

/// The controller toggles' object names, by the kind's saved number.
constexpr std::array<std::string_view, 4> kControllerNames{"Touchscreen", "Accelerometer", "SteeringWheel", "Joystick"};
/// The quality toggles' object names, by level.
constexpr std::array<std::string_view, 4> kQualityNames{"Low", "Medium", "High", "Ultra"};

/// The defaults of a fresh settings asset, for a game that ships none.
const KZ_Settings& Defaults() {
    // Static, so the returned reference stays valid. The settings asset is asked for on each call
    // and wins as soon as there is one.
    static const KZ_Settings fresh;
    const KZ_Settings* const settings = KZ_Settings::Instance();
    return settings ? *settings : fresh;
}

/// Its place in a list of names, or -1.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact, including case, so renaming a toggle object in the scene makes its
    // setter save nothing.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void ShowOn(Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

KZ_OptionsManager* KZ_OptionsManager::Instance() { return FindInstance<KZ_OptionsManager>(); }

KZ_OptionsManager::OptionsChanged& KZ_OptionsManager::OnOptionsChanged() {
    // A type of its own gives the event its own place in Shared. Listeners can subscribe before
    // any options manager exists.
    struct Events {
        OptionsChanged changed;
    };
    return Shared<Events>().changed;
}

int KZ_OptionsManager::DrawDistance() { return Prefs::GetInt(kDrawDistance, Defaults().defaultDrawDistance); }
float KZ_OptionsManager::MasterVolume() { return Prefs::GetFloat(kMasterVolume, Defaults().defaultAudioVolume); }
float KZ_OptionsManager::MusicVolume() { return Prefs::GetFloat(kMusicVolume, Defaults().defaultMusicVolume); }
// These two camera options have fixed defaults, off and on, while the other getters take theirs
// from the settings.
bool KZ_OptionsManager::CameraOffset() { return QVX_TypedPrefs::GetBool(kCameraOffset, false); }
bool KZ_OptionsManager::CameraLookBack() { return QVX_TypedPrefs::GetBool(kCameraLookBack, true); }
bool KZ_OptionsManager::PostProcessing() { return QVX_TypedPrefs::GetBool(kPP, Defaults().defaultPP); }
bool KZ_OptionsManager::Shadows() { return QVX_TypedPrefs::GetBool(kShadows, Defaults().defaultShadows); }

void KZ_OptionsManager::OnEnable() {
    const QVX_Settings* const vehicleSettings = QVX_Settings::Instance();
    // Without mobile controls the controller toggles keep the state that the scene gave them. With
    // nothing saved, 0 selects "Touchscreen", the first controller name.
    if (vehicleSettings && vehicleSettings->mobileControllerEnabled) ShowController(Prefs::GetInt(kControllerType, 0));
    CheckQualityToggles();
    if (drawDistance) drawDistance->SetValueWithoutNotify(static_cast<float>(DrawDistance()));
    if (masterVolume) masterVolume->SetValueWithoutNotify(MasterVolume());
    if (musicVolume) musicVolume->SetValueWithoutNotify(MusicVolume());
    ShowOn(cameraOffset, CameraOffset());
    ShowOn(cameraLookBack, CameraLookBack());
    ShowOn(PP, PostProcessing());
    ShowOn(shadows, Shadows());
}

void KZ_OptionsManager::ShowController(int controllerType) {
    // A saved number outside the known kinds changes no toggle.
    if (controllerType < 0 || controllerType >= static_cast<int>(kControllerNames.size())) return;
    const bool wheel = controllerType == static_cast<int>(MobileController::SteeringWheel);
    // Without a toggle of its own, the steering wheel leaves the others as they are.
    if (wheel && !steeringWheel) return;
    // Each toggle is set on or off explicitly, so the previous kind goes dark in the same pass.
    ShowOn(steeringWheel, wheel);
    ShowOn(touch, controllerType == static_cast<int>(MobileController::TouchScreen));
    ShowOn(tilt, controllerType == static_cast<int>(MobileController::Gyro));
    ShowOn(joystick, controllerType == static_cast<int>(MobileController::Joystick));
}

void KZ_OptionsManager::SetControllerType(Toggle& toggle) {
    if (toggle.IsOn()) return;
    // The position in kControllerNames is both the saved number and the value cast to
    // MobileController, so the names must stay in the order of that enum. Reordering them would
    // also change the meaning of numbers already saved.
    if (const int kind = IndexOf(kControllerNames, toggle.object.name); kind >= 0) {
        Prefs::SetInt(kControllerType, kind);
        QVX::SetMobileController(static_cast<MobileController>(kind));
        ShowController(kind);
    }
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetQuality(Toggle& toggle) {
    // The position in kQualityNames is the level itself: "High" gives 2. An unknown name saves
    // nothing, but the event is still raised.
    if (const int level = IndexOf(kQualityNames, toggle.object.name); level >= 0) {
        Prefs::SetInt(kQualityLevel, level);
        Quality::SetLevel(level);
    }
    OnOptionsChanged().Raise();
    // Lights the toggles from the level that Quality reports, not from the toggle passed in, so
    // the group shows what is in force after the listeners have run.
    CheckQualityToggles();
}

void KZ_OptionsManager::CheckQualityToggles() {
    const int level = Quality::Level();
    if (level < 0 || level >= Quality::kLevelCount) return;
    // Listed in level order, as in kQualityNames. The loop runs to Quality::kLevelCount, so a
    // further level needs an entry in both arrays.
    const std::array<Toggle*, 4> toggles{low, med, high, ultra};
    for (int i = 0; i < Quality::kLevelCount; ++i) ShowOn(toggles[i], i == level);
}

void KZ_OptionsManager::SetDrawDistance(Slider& slider) {
    // Stored as an int because DrawDistance reads it with GetInt; a slider at 349.8 is saved as
    // 349.
    Prefs::SetInt(kDrawDistance, static_cast<int>(slider.Value()));
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetMasterVolume(Slider& slider) {
    // Saved before the event, so a listener that calls MasterVolume gets the new value. The other
    // setters keep the same order.
    Prefs::SetFloat(kMasterVolume, slider.Value());
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetMusicVolume(Slider& slider) {
    Prefs::SetFloat(kMusicVolume, slider.Value());
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetCameraOffset(Toggle& toggle) {
    // Written through QVX_TypedPrefs to match the GetBool in the getter; the flags below do the
    // same.
    QVX_TypedPrefs::SetBool(kCameraOffset, toggle.IsOn());
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetCameraLookBack(Toggle& toggle) {
    QVX_TypedPrefs::SetBool(kCameraLookBack, toggle.IsOn());
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetPP(Toggle& toggle) {
    QVX_TypedPrefs::SetBool(kPP, toggle.IsOn());
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::SetShadows(Toggle& toggle) {
    QVX_TypedPrefs::SetBool(kShadows, toggle.IsOn());
    OnOptionsChanged().Raise();
}

void KZ_OptionsManager::OnUpdate() { OnOptionsChanged().Raise(); }

void KZ_OptionsManager::QuitGame() {
    // The presence of a gameplay manager is what tells a race from the menu.
    if (KZ_GameplayManager* const race = KZ_GameplayManager::Instance()) {
        race->Quit();
    } else {
        Application::Quit();
    }
}

}  // namespace slipline
