#pragma once

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/layers.h"
#include "platform/scene/object.h"

namespace slipline {

/// A half-line in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< Unit length.

    Vec3 At(float distance) const { return origin + direction * distance; }
};

/// A part of the screen, as fractions of its width and height from the bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

/// Looks along its object's forward axis and shows the scene on the screen. Cameras draw in rising depth order, each
/// into its viewport.
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    enum class Clear {
        Sky,      ///< The environment's sky.
        Color,    ///< The background colour.
        Depth,    ///< Keeps what earlier cameras drew, and draws over it.
        Nothing,  ///< Not even depth: for overlays that must stay in front.
    };

    Projection projection = Projection::Perspective;
    float fieldOfView = 60;      ///< Degrees, from the bottom to the top of the view.
    float orthographicSize = 5;  ///< m, half the height of an orthographic view.
    float nearClip = 0.3f;       ///< m.
    float farClip = 1000;        ///< m; fog hides everything before this.
    int depth = 0;
    ViewportRect viewport;
    Clear clear = Clear::Sky;
    Color background = kBlack;
    /// Bloom and the tone curve, when an enabled PostProcessVolume exists and the quality level allows them.
    bool postProcessing = false;
    LayerMask cullingMask = LayerMask::All();

    /// The camera tagged "MainCamera", else the first active one; null when there is none.
    static Camera* Main();

    /// Of the viewport on the current screen.
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection() const { return ProjectionMatrix(Aspect()) * ViewMatrix(); }

    /// Pixels from the top left of the screen; z is the distance in front of the camera in m, negative behind it.
    Vec3 WorldToScreen(Vec3 world) const;
    /// Through a pixel from the top left of the screen, from the near plane outwards.
    Ray ScreenToRay(Vec2 pixel) const;
    /// Pixel rectangle of the viewport, from the top left.
    Vec4 PixelViewport(IVec2 screen) const;

    void CloneOnto(Object& clone) const override { clone.Add<Camera>(*this); }
    Camera() = default;
    Camera(const Camera&) = default;
};

}  // namespace slipline
