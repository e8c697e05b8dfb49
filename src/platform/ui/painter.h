#pragma once

#include <cstdint>
#include <span>

#include "platform/core/color.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace slipline {

/// Turns what graphics paint in canvas units into the frame's draw list in pixels, batching runs that share a
/// texture and a clip rectangle.
class UiPainter {
public:
    UiPainter(DrawList2D& list, float screenHeight) : list_(list), screenHeight_(screenHeight) {}

    /// Screen pixels per canvas unit, for the graphic being painted.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// Canvas units per unit of the graphic being painted: its scale and its parents'.
    float LocalScale() const { return pixelsPerUnit_ / scale_; }
    Vec2 ToScreen(Vec2 canvasPoint) const { return {canvasPoint.x * scale_, screenHeight_ - canvasPoint.y * scale_}; }

    /// A rectangle in canvas units. The texture's v runs down from its top row, so `uvTopLeft` lands on the top left
    /// corner.
    void Quad(const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color, const TextureRef& texture);
    void Quad(const Rect& rect, Color color) { Quad(rect, {0, 0}, {1, 1}, color, nullptr); }
    /// Triangles from `centre` to each pair of neighbours on `rim`, with texture coordinates read from where each
    /// point lies in `rect`.
    void Fan(Vec2 centre, std::span<const Vec2> rim, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color,
             const TextureRef& texture);
    /// A rectangle already in screen pixels, as glyphs are placed.
    void ScreenQuad(Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color,
                    const TextureRef& texture);

    // For the drawing pass.

    void SetCanvasScale(float pixelsPerCanvasUnit) { scale_ = pixelsPerCanvasUnit; }
    void SetObjectScale(float canvasUnitsPerLocalUnit) { pixelsPerUnit_ = scale_ * canvasUnitsPerLocalUnit; }
    void SetClip(const PixelRect& clip) { clip_ = clip; }
    void SetAlpha(float alpha) { alpha_ = alpha; }

private:
    std::uint32_t Pack(Color color) const;
    void Reserve(const TextureRef& texture, std::uint32_t indexCount);

    DrawList2D& list_;
    float screenHeight_;
    float scale_ = 1;
    float pixelsPerUnit_ = 1;
    float alpha_ = 1;
    PixelRect clip_;
};

}  // namespace slipline
