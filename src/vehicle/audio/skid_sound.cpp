// The sliding sound of QVX_WheelCollider: one looping source per wheel that takes the clip of the ground under it and
// swells with the slip beyond that ground's limit.

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/audio/audio.h"
#include "vehicle/audio/audio_source.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr const char* kSkidSourceName = "Skid Sound AudioSource";
constexpr float kSkidMinDistance = 3, kSkidMaxDistance = 50;  ///< m.
constexpr float kRise = 5;                                    ///< Per second, towards the sliding level.
constexpr float kFall = 15;                                   ///< Per second, towards silence.
constexpr float kSlowestSliding = 0.1f;                       ///< m/s of the body.
constexpr float kLowestPitch = 0.7f;                          ///< Just past the ground's limit; 1 at full slip.
constexpr float kStopAtOrBelow = 0.05f;
constexpr float kInaudible = 0.02f;

/// How a surface sounds when the vehicle has no ground table.
const QVX_GroundMaterials::GroundMaterialFrictions kDefaultGround;

}  // namespace

void QVX_WheelCollider::CreateAudioSource() {
    if (skidAudioSource) return;
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    QVX_Audio* const audio = vehicle->Audio();
    AudioSource& source =
        QVX_AudioSource::NewAudioSource(audio ? audio->audioMixer : nullptr, vehicle->object, kSkidSourceName,
                                        kSkidMinDistance, kSkidMaxDistance, 0, nullptr, true, true, false);
    if (audio) {
        Object* const holder = audio->object.Children().empty() ? &audio->object : audio->object.Children().front();
        source.object.SetParent(holder, Keep::WorldPose);
    }
    skidAudioSource = source;
}

void QVX_WheelCollider::SkidSound() {
    AudioSource* const source = skidAudioSource;
    if (!source) return;
    const QVX_GroundMaterials* const table = QVXGroundMaterials();
    const QVX_GroundMaterials::GroundMaterialFrictions* const found = table ? table->Row(groundIndex) : nullptr;
    const QVX_GroundMaterials::GroundMaterialFrictions& row = found ? *found : kDefaultGround;
    const float step = Time::StepLength();
    const auto ease = [source](float volume, float pitch, float k) {
        source->volume += (volume - source->volume) * k;
        source->pitch += (pitch - source->pitch) * k;
    };

    if (totalSlip > row.slip) {
        skidClip = row.groundSound;
        skidVolume = row.volume;
        // A new clip is heard from the next start.
        if (source->clip != skidClip) {
            source->clip = skidClip;
            source->Play();
        }
        if (!source->IsPlaying()) source->Play();
        const float e = Clamp01(totalSlip - row.slip);
        QVX_CarController* const vehicle = CarController();
        const Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
        if (body && Length(body->Velocity()) > kSlowestSliding) {
            ease(skidVolume * e, kLowestPitch + (1 - kLowestPitch) * e, Clamp01(kRise * step));
        } else {
            ease(0, 1, Clamp01(kFall * step));
        }
    } else {
        ease(0, 1, Clamp01(kFall * step));
        if (source->volume <= kStopAtOrBelow && source->IsPlaying()) source->Stop();
    }
    if (source->volume < kInaudible) source->volume = 0;
}

}  // namespace slipline
