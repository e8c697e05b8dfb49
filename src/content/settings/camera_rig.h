#pragma once

namespace slipline {

class Object;

/// The vehicle camera as the game ships it: the rig, its pivot and the main camera, with the chase set up for a
/// drifting car seen from a phone.
void BuildVehicleCamera(Object& rig);
/// The roadside camera of the fixed view.
void BuildFixedCamera(Object& root);
/// The cinematic rig: a low view from beside the road ahead of the car, with its field of view marker.
void BuildCinematicCamera(Object& root);

}  // namespace slipline
