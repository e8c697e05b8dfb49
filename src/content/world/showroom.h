#pragma once

namespace slipline {

class Object;
class Scene;

namespace content {

/// What the menu needs of its showroom.
struct Showroom {
    Object& spawnPoint;    ///< On the turntable, where every showroom car stands.
    Object& cameraTarget;  ///< What the orbit camera circles: the middle of a car.
};

/// A dark studio with the car on a turntable that glows at its rim, a curved backdrop with light strips, a soft box
/// overhead and warm and cool lights that draw the car's lines.
Showroom BuildShowroom(Scene& scene);

}  // namespace content
}  // namespace slipline
