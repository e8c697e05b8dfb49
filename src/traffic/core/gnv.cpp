/*
 * Carries out the registry commands, the steering geometry and the making of sound sources. The
 * registry commands go through GNV_SceneManager::Instance(), so each of them creates the registry
 * in a scene that has none. The geometry functions are pure calculations on their arguments.
 */
#include "traffic/core/gnv.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "traffic/core/scene_manager.h"
#include "traffic/lanes/lane.h"
#include "traffic/spawner/traffic_spawner.h"

namespace slipline {
namespace {

constexpr std::string_view kAudioHolderName = "All Audio Sources";

}  // namespace

Object& GNV::CreateSceneManager() { return GNV_SceneManager::Instance().object; }

void GNV::UpdateEverything() {
    GNV_SceneManager::Instance().UpdateEverything();
    Log::Info("Updated all lanes and their waypoints.");
}

void GNV::CheckHeadlights() {
    if (GNV_TrafficSpawner* const spawner = GNV_SceneManager::Instance().spawner) spawner->CheckIsNight();
}

Vec3 GNV::NearestPointOnLine(Vec3 linePnt, Vec3 lineDir, Vec3 pnt) {
    const Vec3 direction = Normalized(lineDir);
    // The unit direction makes the dot product a distance along the line. For a line through the
    // origin along (2, 0, 0) and the point (3, 4, 0) it is 3, so the foot is (3, 0, 0).
    return linePnt + direction * Dot(pnt - linePnt, direction);
}

Vec3 GNV::ClampVector(Vec3 target, Vec3 vector1, Vec3 vector2) {
    // Sorting each component first lets the corners come in any order: x values of 5 and 1 still
    // clamp to the range 1 to 5.
    return glm::clamp(target, glm::min(vector1, vector2), glm::max(vector1, vector2));
}

bool GNV::EqualVehicleType(GNV_VehicleTypes::VehicleType vehicleType, const GNV_Lane& lane) {
    return lane.Supports(vehicleType);
}

AudioSource& GNV::NewAudioSource(Object& go, Vec3 localPosition, std::string audioName, float minDistance,
                                 float maxDistance, float volume, AudioClipRef audioClip, bool loop, bool playNow) {
    // One holder serves all sources of an object; it is made with the first and found by name
    // afterwards.
    Object* holder = go.FindChild(kAudioHolderName);
    if (!holder) holder = &go.AddChild(std::string(kAudioHolderName));
    Object& sound = holder->AddChild(std::move(audioName));
    sound.SetPose(go.WorldPose());
    // Must follow SetPose, which would otherwise overwrite the offset; what remains of the pose is
    // the rotation.
    sound.SetLocalPosition(localPosition);

    AudioSource& source = sound.Add<AudioSource>();
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.volume = volume;
    source.clip = std::move(audioClip);
    source.loop = loop;
    source.dopplerLevel = 0;
    source.ignoreListenerPause = false;
    source.ignoreListenerVolume = false;
    source.spatialBlend = minDistance == 0 && maxDistance == 0 ? 0.f : 1.f;
    source.playOnAwake = playNow;
    if (playNow) source.Play();
    return source;
}

}  // namespace slipline
