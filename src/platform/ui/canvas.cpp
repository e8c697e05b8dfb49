/*
 * Works out how the reference canvas maps to the screen. The other conversions rest on
 * ScaleFactor: Size divides the screen by it, while ToCanvas and ToScreen undo each other, scaling
 * by it and flipping y. Screen and reference sides count as at least 1 there, which avoids
 * division by zero.
 */
#include "platform/ui/canvas.h"

#include "platform/core/setup.h"
#include "platform/scene/object.h"

namespace slipline {

// A 2400x1080 screen with a 1920x1080 reference has ratios 1.25 and 1. Expand takes 1, for a
// 2400x1080 canvas; Shrink takes 1.25, for 1920x864.
float Canvas::ScaleFactor() const {
    const Vec2 screen(glm::max(Host().screenSize, IVec2(1)));
    const Vec2 ratio = screen / glm::max(referenceSize, Vec2(1));
    switch (scaleMode) {
        case ScaleMode::Expand: return std::min(ratio.x, ratio.y);
        case ScaleMode::Shrink: return std::max(ratio.x, ratio.y);
        case ScaleMode::MatchWidthOrHeight:
            // Blending the logarithms treats halving and doubling alike.
            return std::exp2(LerpUnclamped(std::log2(ratio.x), std::log2(ratio.y), Clamp01(match)));
    }
    return 1;
}

Vec2 Canvas::Size() const { return Vec2(glm::max(Host().screenSize, IVec2(1))) / ScaleFactor(); }

Vec2 Canvas::ToCanvas(Vec2 pixel) const {
    const float scale = ScaleFactor();
    return {pixel.x / scale, (static_cast<float>(Host().screenSize.y) - pixel.y) / scale};
}

Vec2 Canvas::ToScreen(Vec2 canvasPoint) const {
    const float scale = ScaleFactor();
    return {canvasPoint.x * scale, static_cast<float>(Host().screenSize.y) - canvasPoint.y * scale};
}

bool Canvas::IsRoot() const {
    for (const Object* at = object.Parent(); at; at = at->Parent()) {
        if (at->Get<Canvas>()) return false;
    }
    return true;
}

}  // namespace slipline
