/*
 * Fills objects supplied by the caller with the vehicle, fixed and cinematic cameras and their
 * tuning. Only the vehicle rig gets a real Camera and the audio listener; the other two add
 * components that describe their views.
 */
#include "content/settings/camera_rig.h"

#include "platform/audio/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "vehicle/camera/camera.h"
#include "vehicle/camera/cinematic_camera.h"
#include "vehicle/camera/fixed_camera.h"

namespace slipline {

void BuildVehicleCamera(Object& rig) {
    QVX_Camera& camera = rig.Add<QVX_Camera>();
    camera.tPSMode = QVX_Camera::TPSMode::TPS2;
    camera.TPSDistance = 6.5f;
    camera.TPSHeight = 1.6f;
    camera.TPSPitch = 8;
    camera.TPSRotationDamping = 0.5f;
    camera.TPSMinimumFOV = 55;
    camera.TPSMaximumFOV = 72;
    camera.useCinematicCameraMode = true;
    camera.useFixedCameraMode = true;

    Object& pivot = rig.AddChild("Pivot");
    Object& view = pivot.AddChild("Main Camera");
    view.tag = "MainCamera";
    Camera& lens = view.Add<Camera>();
    view.Add<AudioListener>();
    // Starts the lens at 55, the lower end of the chase's range of 55 to 72, so both agree before
    // the chase first changes it.
    lens.fieldOfView = camera.TPSMinimumFOV;
    lens.nearClip = 0.1f;
    lens.farClip = 900;
    lens.postProcessing = true;
}

void BuildFixedCamera(Object& root) {
    QVX_FixedCamera& fixed = root.Add<QVX_FixedCamera>();
    fixed.maxDistance = 50;
    fixed.minimumFOV = 20;
    fixed.maximumFOV = 60;
}

void BuildCinematicCamera(Object& root) {
    QVX_CinematicCamera& cinematic = root.Add<QVX_CinematicCamera>();
    Object& pivot = root.AddChild("Pivot", {3.5f, 0.9f, 0}, Euler(4, -12, 0));
    // The cinematic component is given its pivot explicitly, so the child must exist first.
    cinematic.pivot = pivot;
    pivot.AddChild("Wide").Add<QVX_FOVForCinematicCamera>().FOV = 38;
}

}  // namespace slipline
