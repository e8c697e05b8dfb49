#pragma once

#include "platform/core/color.h"
#include "platform/scene/object.h"

namespace slipline {

/// Lights the scene from its object. A directional light shines along the object's forward axis; the first active one
/// is the sun, in place of the environment's. Point and spot lights reach `range` metres, and only the few that reach
/// each thing that is drawn brightest count, as many as the quality level allows; a light of intensity 0 counts not.
class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };
    /// How much a light may cost: a vertex light only gets one of a draw's few light slots that no other light that
    /// reaches the draw wants, so small lamps never push the headlights out. Otherwise the brightest win the slots.
    enum class RenderMode { Auto, Pixel, Vertex };

    Type type = Type::Point;
    Color color = kWhite;  ///< sRGB.
    float intensity = 1;
    float range = 10;      ///< m, for point and spot lights.
    float spotAngle = 45;  ///< Degrees across the whole cone.
    RenderMode renderMode = RenderMode::Auto;

    Light() = default;
    Light(Type type, Color color, float intensity = 1, float range = 10)
        : type(type), color(color), intensity(intensity), range(range) {}
    Light(const Light&) = default;

    void CloneOnto(Object& clone) const override { clone.Add<Light>(*this); }
};

}  // namespace slipline
