/*
 * Copies the saved options onto the scene's cameras, sound, post-processing and renderer. Check
 * does all of it from the options' current values and keeps nothing, so it can be called as often
 * as needed; the scene's start and the change event both lead to it. Targets that aren't there are
 * skipped.
 */
#include "game/options/quality_settings_applier.h"

#include "game/options/options_manager.h"
#include "game/widgets/soundtrack.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/renderer.h"
#include "platform/scene/find.h"
#include "vehicle/camera/camera.h"

namespace slipline {

KZ_QualitySettingsApplier* KZ_QualitySettingsApplier::Instance() { return FindInstance<KZ_QualitySettingsApplier>(); }

void KZ_QualitySettingsApplier::OnEnable() {
    Listen(KZ_OptionsManager::OnOptionsChanged(), &KZ_QualitySettingsApplier::Check);
}

void KZ_QualitySettingsApplier::OnStart() { Check(); }

void KZ_QualitySettingsApplier::Check() {
    const float drawDistance = static_cast<float>(KZ_OptionsManager::DrawDistance());
    // The main camera and the rig's own may be two different cameras, so both get the distance.
    if (Camera* const main = Camera::Main()) main->farClip = drawDistance;
    AudioListener::SetVolume(KZ_OptionsManager::MasterVolume());
    if (KZ_SoundtrackManager* const music = KZ_SoundtrackManager::Instance(); music && music->audioSource) {
        music->audioSource->volume = KZ_OptionsManager::MusicVolume();
    }

    if (QVX_Camera* const rig = object.Get<QVX_Camera>()) {
        rig->TPSDynamic = KZ_OptionsManager::CameraOffset();
        rig->TPSAutoReverse = KZ_OptionsManager::CameraLookBack();
        if (rig->actualCamera) rig->actualCamera->farClip = drawDistance;
    }
    // Inactive objects are searched too, so a volume under one has the right state once that
    // object is activated.
    if (PostProcessVolume* const volume = object.GetInChildren<PostProcessVolume>(Inactive::Include)) {
        volume->SetEnabled(KZ_OptionsManager::PostProcessing());
    }
    // Sun shadows are the renderer's, for every camera alike.
    Shared<Renderer>().shadows = KZ_OptionsManager::Shadows();
}

}  // namespace slipline
