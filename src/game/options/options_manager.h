#pragma once

#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace slipline {

class Slider;
class Toggle;

/// The options screen, in the menu and in a race: it shows the saved options when it opens, saves each change at once
/// and announces it, so that the applier of the scene puts it into effect. Every widget is optional.
///
/// The controller toggles form one group, as do the quality toggles: a tap calls the handler first for the toggle
/// going off and then for the one tapped, so the kind that the player chose is stored last.
class KZ_OptionsManager : public Component {
public:
    using OptionsChanged = Event<>;

    // Saved-settings keys; booleans are stored as int 1 or 0.
    static constexpr const char* kControllerType = "ControllerType";
    static constexpr const char* kQualityLevel = "QualityLevel";
    static constexpr const char* kDrawDistance = "DrawDistance";
    static constexpr const char* kMasterVolume = "MasterVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kCameraOffset = "CameraOffset";
    static constexpr const char* kCameraLookBack = "CameraLookBack";
    static constexpr const char* kPP = "PP";
    static constexpr const char* kShadows = "Shadows";

    Ref<Toggle> touch, tilt, joystick;
    /// Optional: lit while the steering wheel is the kind, so that the group shows all four. Without it the steering
    /// wheel is chosen by a button that passes an always-off toggle, and no toggle changes for it.
    Ref<Toggle> steeringWheel;
    Ref<Toggle> low, med, high, ultra;
    Ref<Toggle> PP, shadows;
    Ref<Slider> drawDistance, masterVolume, musicVolume;
    Ref<Toggle> cameraOffset, cameraLookBack;

    /// The first options manager of the running scenes, or null.
    static KZ_OptionsManager* Instance();
    /// After every change of an option.
    static OptionsChanged& OnOptionsChanged();

    /// By the toggle's object name: "Touchscreen", "Accelerometer", "SteeringWheel" or "Joystick". Acts only on a
    /// toggle that is off, as the group leaves it.
    void SetControllerType(Toggle& toggle);
    /// By the toggle's object name: "Low", "Medium", "High" or "Ultra".
    void SetQuality(Toggle& toggle);
    /// Lights the toggle of the current quality level.
    void CheckQualityToggles();
    /// m, the fraction dropped.
    void SetDrawDistance(Slider& slider);
    void SetMasterVolume(Slider& slider);
    void SetMusicVolume(Slider& slider);
    void SetCameraOffset(Toggle& toggle);
    void SetCameraLookBack(Toggle& toggle);
    void SetPP(Toggle& toggle);
    void SetShadows(Toggle& toggle);
    /// Announces the options again.
    void OnUpdate();
    /// Through the race manager's quit in a race, else quits the game.
    void QuitGame();

    // The saved options, with their defaults.
    static int DrawDistance();
    static float MasterVolume();
    static float MusicVolume();
    static bool CameraOffset();
    static bool CameraLookBack();
    static bool PostProcessing();
    static bool Shadows();

protected:
    void OnEnable() override;

private:
    /// Lights one controller toggle, or none for a kind without one, without notifications.
    void ShowController(int controllerType);
};

}  // namespace slipline
