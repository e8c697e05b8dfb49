#pragma once

#include <span>

#include "content/world/markers.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// Places where no traffic car appears: round each of the markers' spawn and teleport poses, and over each challenge
/// zone, whose box is covered by a row or grid of round zones. Returns how many zones there are.
int AddNoSpawnZones(Object& parent, std::span<const CityMarker> markers);

}  // namespace slipline::content
