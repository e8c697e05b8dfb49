#pragma once

#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace slipline {

/// A place around which no traffic car is spawned: a garage door, a race start, the player's spawn point.
class GNV_DontSpawnAround : public Component {
public:
    float radius = 25;  ///< m.

    static Event<GNV_DontSpawnAround&>& OnDontSpawnAroundSpawned();
    static Event<GNV_DontSpawnAround&>& OnDontSpawnAroundDisabled();

    /// Strictly within `radius` of the zone.
    bool Contains(Vec3 point) const { return Distance(object.Position(), point) < radius; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipline
