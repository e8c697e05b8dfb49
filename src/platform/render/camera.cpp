/*
 * Maps between the world and screen pixels for a camera. PixelViewport turns the fractional
 * viewport into a pixel rectangle, whose aspect shapes the projection; WorldToScreen applies
 * projection and view to a point, and ScreenToRay undoes both for a pixel. Nothing is cached: each
 * call reads the screen size and the object's pose anew.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/setup.h"
#include "platform/scene/find.h"

namespace slipline {
namespace {

IVec2 Screen() { return glm::max(Host().screenSize, IVec2(1)); }

}  // namespace

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : FindAll<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->object.tag == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

Vec4 Camera::PixelViewport(IVec2 screen) const {
    const float x = Clamp01(viewport.x) * screen.x;
    const float width = Clamp01(viewport.width) * screen.x;
    const float height = Clamp01(viewport.height) * screen.y;
    // The viewport counts up from the bottom, pixels count down from the top: y 0.5 and height 0.5
    // on 1080 rows give top 0, the upper half.
    const float top = (1 - Clamp01(viewport.y)) * screen.y - height;
    // At least one pixel each way, because Aspect and ScreenToRay divide by these.
    return {x, top, std::max(width, 1.f), std::max(height, 1.f)};
}

float Camera::Aspect() const {
    const Vec4 rect = PixelViewport(Screen());
    return rect.z / rect.w;
}

Mat4 Camera::ViewMatrix() const {
    const Vec3 eye = object.Position();
    const Quat rotation = object.Rotation();
    return glm::lookAtLH(eye, eye + rotation * kForward, rotation * kUp);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClip, 1e-3f);
    const float farPlane = std::max(farClip, nearPlane * 2);
    if (projection == Projection::Orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(Clamp(fieldOfView, 1, 179) * kDegToRad, aspect, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const IVec2 screen = Screen();
    const Vec4 rect = PixelViewport(screen);
    const Vec4 clip = ProjectionMatrix(rect.z / rect.w) * ViewMatrix() * Vec4(world, 1);
    // Measured along the forward axis, since clip.w stays 1 in an orthographic view.
    const float ahead = Dot(world - object.Position(), object.Forward());
    // Keeps the division finite in the camera's own plane. Points behind a perspective camera
    // still get mirrored pixels, so callers must check z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip) / w;
    return {rect.x + (ndc.x * 0.5f + 0.5f) * rect.z, rect.y + (0.5f - ndc.y * 0.5f) * rect.w, ahead};
}

Ray Camera::ScreenToRay(Vec2 pixel) const {
    const Vec4 rect = PixelViewport(Screen());
    const Vec2 ndc{(pixel.x - rect.x) / rect.z * 2 - 1, 1 - (pixel.y - rect.y) / rect.w * 2};
    const Mat4 inverse = glm::inverse(ProjectionMatrix(rect.z / rect.w) * ViewMatrix());
    // Depth runs from -1 to 1 in both projections, so these are the near and far planes.
    const Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    const Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    const Vec3 from = Vec3(nearPoint) / nearPoint.w;
    const Vec3 to = Vec3(farPoint) / farPoint.w;
    return {from, Normalized(to - from)};
}

}  // namespace slipline
