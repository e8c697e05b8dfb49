/*
 * Drives the options panel by taps and slider moves, then compares its widgets with the stored
 * preferences and with the camera, renderer, audio and vehicle settings they control. The
 * fixture's constructor only registers the two settings assets; the scene is built and loaded in
 * Open(). Tests that need saved values therefore write them to Prefs first and call Open()
 * afterwards, while those that start from defaults call it at once.
 */
#include "content/screens/options_screen.h"
#include "content/screens/widgets.h"
#include "game/options/options_manager.h"
#include "game/options/quality_settings_applier.h"
#include "game/profile/settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/scene/find.h"
#include "platform/scene/resources.h"
#include "platform/scene/scenes.h"
#include "platform/storage/prefs.h"
#include "support/test_app.h"
#include "vehicle/camera/camera.h"
#include "vehicle/settings/runtime_settings.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

/// A scene with the game's options panel and a camera rig with the applier, over a fresh settings asset.
class Options : public testing::Test {
protected:
    // The flag is captured by value because the factory is a stored callback that can run after
    // this constructor's parameter is gone.
    explicit Options(bool mobileControls = true) {
        Resources::Register("KZ_Settings", [] { return KZ_Settings{}; });
        Resources::Register("QVX_Settings", [mobileControls] {
            QVX_Settings settings;
            settings.mobileControllerEnabled = mobileControls;
            return settings;
        });
    }

    // Loads the scene and fetches the panel's manager. `options` is null until this has run, so it
    // has to precede every use of `options` or Named().
    void Open() {
        Scenes().Register("options", [this](Scene& scene) {
            Object& rig = scene.Add("Rig");
            rig.Add<QVX_Camera>();
            Object& main = rig.AddChild("Main Camera");
            main.tag = "MainCamera";
            rig.Get<QVX_Camera>()->actualCamera = main.Add<Camera>();
            rig.AddChild("Look").Add<PostProcessVolume>();
            rig.Add<KZ_QualitySettingsApplier>();
            Object& canvas = AddScreen(scene.Add("Canvas"));
            content::BuildOptionsPanel(canvas, [this] { ++backs; });
        });
        Scenes().Load("options");
        app.RunFrames(2);
        options = KZ_OptionsManager::Instance();
        ASSERT_NE(options, nullptr);
    }

    // Finds a toggle by object name below the panel, independently of the manager's own fields.
    // The final dereference relies on Log::Fatal not returning when the name or its Toggle is
    // missing.
    Toggle& Named(std::string_view name) {
        Object* const found = options->object.FindDescendant(name);
        if (!found || !found->Get<Toggle>()) Log::Fatal("no such toggle");
        return *found->Get<Toggle>();
    }

    TestApp app;
    KZ_OptionsManager* options = nullptr;
    int backs = 0;
};

TEST_F(Options, OpensAFreshProfileOnTheDefaults) {
    Open();
    EXPECT_EQ(options->drawDistance->Value(), 350);
    EXPECT_EQ(options->masterVolume->Value(), 1);
    EXPECT_EQ(options->musicVolume->Value(), 1);
    EXPECT_FALSE(options->cameraOffset->IsOn());
    EXPECT_TRUE(options->cameraLookBack->IsOn());
    EXPECT_FALSE(options->PP->IsOn());
    EXPECT_FALSE(options->shadows->IsOn());
    EXPECT_TRUE(options->touch->IsOn());
    // The far plane matches the slider's 350, so the default is applied to the camera and not just
    // displayed.
    EXPECT_EQ(Camera::Main()->farClip, 350);
}

TEST_F(Options, StoresTheDrawDistanceWholeAndMovesBothFarPlanesAtOnce) {
    Open();
    // With whole numbers on, the slider itself could round the value. Switching that off lets
    // 512.7 through, so the result shows the fraction being cut: 512, where rounding would give
    // 513.
    options->drawDistance->wholeNumbers = false;
    options->drawDistance->SetValue(512.7f);
    EXPECT_EQ(Prefs::GetInt(KZ_OptionsManager::kDrawDistance), 512);
    EXPECT_EQ(Camera::Main()->farClip, 512);
    EXPECT_EQ(Find<QVX_Camera>()->actualCamera->farClip, 512);
}

// Each tap flips a switch from its default: post-processing, shadows and camera offset start off,
// look-back starts on. That is why only look-back is expected to be false after its tap.
TEST_F(Options, PutsEverySwitchIntoEffect) {
    Open();
    options->PP->Tap();
    EXPECT_TRUE(Find<PostProcessVolume>(Inactive::Include)->IsEnabled());
    options->shadows->Tap();
    EXPECT_TRUE(Shared<Renderer>().shadows);
    options->cameraOffset->Tap();
    EXPECT_TRUE(Find<QVX_Camera>()->TPSDynamic);
    options->cameraLookBack->Tap();
    EXPECT_FALSE(Find<QVX_Camera>()->TPSAutoReverse);
    options->masterVolume->SetValue(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);

    options->PP->Tap();
    EXPECT_FALSE(Find<PostProcessVolume>(Inactive::Include)->IsEnabled());
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(KZ_OptionsManager::kPP, -1), 0);
}

// The level is stored as a number, Ultra as 3 and Low as 0, and lighting one toggle has to put out
// the one lit before.
TEST_F(Options, ChoosesTheQualityLevelThatWasTappedLast) {
    Open();
    Named("Ultra").Tap();
    EXPECT_EQ(Prefs::GetInt(KZ_OptionsManager::kQualityLevel), 3);
    EXPECT_EQ(Quality::Level(), 3);
    EXPECT_TRUE(options->ultra->IsOn());
    EXPECT_FALSE(options->high->IsOn());
    Named("Low").Tap();
    EXPECT_EQ(Quality::Level(), 0);
    EXPECT_TRUE(options->low->IsOn());
    EXPECT_FALSE(options->ultra->IsOn());
}

TEST_F(Options, StoresTheControlKindTappedLastAndLightsItsToggle) {
    Open();
    // Accelerometer appears twice on purpose: tapping the toggle that is already lit must leave it
    // lit with 1 still stored, not switch it off.
    const struct {
        const char* tapped;
        int stored;
        QVX_Settings::MobileController kind;
    } cases[] = {
        {"Joystick", 3, QVX_Settings::MobileController::Joystick},
        {"SteeringWheel", 2, QVX_Settings::MobileController::SteeringWheel},
        {"Accelerometer", 1, QVX_Settings::MobileController::Gyro},
        {"Accelerometer", 1, QVX_Settings::MobileController::Gyro},
        {"Touchscreen", 0, QVX_Settings::MobileController::TouchScreen},
    };
    for (const auto& tap : cases) {
        Named(tap.tapped).Tap();
        EXPECT_EQ(Prefs::GetInt(KZ_OptionsManager::kControllerType), tap.stored) << tap.tapped;
        EXPECT_EQ(QVX_RuntimeSettings::QVXSettingsInstance()->mobileController, tap.kind) << tap.tapped;
        for (const char* name : {"Touchscreen", "Accelerometer", "SteeringWheel", "Joystick"}) {
            // Exactly one toggle may be on. After "Joystick", for example, the other three names
            // must all read off.
            EXPECT_EQ(Named(name).IsOn(), std::string_view(name) == tap.tapped) << tap.tapped << ": " << name;
        }
    }
}

TEST_F(Options, ASteeringWheelWithoutAToggleOfItsOwnLeavesTheOthersAlone) {
    Open();
    // Only the manager's field is cleared. The toggle object stays in the scene, so
    // Named("SteeringWheel") still finds it.
    options->steeringWheel = nullptr;
    Named("Joystick").Tap();
    Toggle& wheel = Named("SteeringWheel");
    // Set silently, so that no handler runs and the direct call below is what stores the 2.
    wheel.SetIsOnWithoutNotify(false);
    options->SetControllerType(wheel);
    EXPECT_EQ(Prefs::GetInt(KZ_OptionsManager::kControllerType), 2);
    // The choice is stored although there is no field to light, and the joystick toggle keeps the
    // state its own tap gave it.
    EXPECT_TRUE(options->joystick->IsOn());
    EXPECT_FALSE(options->touch->IsOn());
}

// TEST_F default-constructs its fixture, so turning mobile controls off takes a class of its own
// that passes the flag on.
class OptionsWithoutMobileControls : public Options {
protected:
    OptionsWithoutMobileControls() : Options(false) {}
};

TEST_F(OptionsWithoutMobileControls, LeavesTheControlTogglesAsTheyAre) {
    // The same saved 3 lights the joystick toggle when mobile controls are enabled; here it must
    // not.
    Prefs::SetInt(KZ_OptionsManager::kControllerType, 3);
    Open();
    EXPECT_FALSE(options->joystick->IsOn());
}

TEST_F(Options, ShowsWhatWasSavedWhenItOpensAgain) {
    // Each value differs from its default (touch, volume 1, shadows off), so a panel that ignored
    // the saved keys would fail. They must be written before Open().
    Prefs::SetInt(KZ_OptionsManager::kControllerType, 3);
    Prefs::SetFloat(KZ_OptionsManager::kMusicVolume, 0.4f);
    Prefs::SetInt(KZ_OptionsManager::kShadows, 1);
    Open();
    EXPECT_TRUE(options->joystick->IsOn());
    EXPECT_FALSE(options->touch->IsOn());
    EXPECT_FLOAT_EQ(options->musicVolume->Value(), 0.4f);
    EXPECT_TRUE(options->shadows->IsOn());
    EXPECT_TRUE(Shared<Renderer>().shadows);
}

}  // namespace
}  // namespace slipline
