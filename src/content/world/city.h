#pragma once

#include "platform/scene/scenes.h"

namespace slipline::content {

/// m along each side of the areas that the city's still geometry is merged by.
inline constexpr float kCityAreaSize = 240;

/// The port town on its island, in the sea, in late-afternoon light: streets from the road table with their kerbs,
/// crossings, lamps and traffic lights; blocks of buildings and parks; the docks and the jump lot; the terrain, the sea
/// and the sky. The challenges' prop yard and the markers the game finds by name are the scene's.
void BuildCityWorld(Scene& scene);
/// The city's colour grade, as a post-processing volume below the camera rig, whose options switch it on and off.
void AddCityGrade(Object& cameraRig);

}  // namespace slipline::content
