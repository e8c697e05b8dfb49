/*
 * Turns the UI tree into one frame's 2D draw list. Layout is solved first, since painting uses the
 * resulting rectangles; then a walk over the nodes sets up the painter for each and lets its
 * active graphics paint. The list is shared and cleared on each call, so the returned reference
 * shows only the latest frame.
 */
#include "platform/ui/draw.h"

#include "platform/core/setup.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui_tree.h"

namespace slipline {
namespace {

struct UiDrawing {
    DrawList2D list;
};

// ToScreen flips y, so the corners are sorted again. Rounding outwards keeps partly covered
// pixels: 10.4 to 20.2 becomes 10 to 21, a width of 11.
PixelRect ToPixels(const UiNode& node) {
    const Vec2 a = node.canvas->ToScreen(node.clip.min), b = node.canvas->ToScreen(node.clip.max);
    const Vec2 low = glm::floor(glm::min(a, b)), high = glm::ceil(glm::max(a, b));
    return {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x - low.x),
            static_cast<int>(high.y - low.y)};
}

}  // namespace

const DrawList2D& BuildUiDrawList() {
    SolveAllLayouts();
    DrawList2D& list = Shared<UiDrawing>().list;
    list.Clear();
    UiPainter painter(list, static_cast<float>(Host().screenSize.y));
    WalkUi([&](const UiNode& node) {
        if (node.alpha <= 0) return false;
        const PixelRect clip = node.clipped ? ToPixels(node) : PixelRect{};
        // A clip with no area would clip nothing at all.
        if (node.clipped && (clip.width <= 0 || clip.height <= 0)) return false;
        painter.SetCanvasScale(node.canvas->ScaleFactor());
        painter.SetObjectScale(node.frame.map.scale.y);
        // One painter serves the whole walk, so an unclipped node passes an empty rectangle to
        // lift the previous node's clip.
        painter.SetClip(clip);
        painter.SetAlpha(node.alpha);
        node.object->ForEach<Graphic>([&](Graphic& graphic) {
            if (graphic.IsActiveAndEnabled()) graphic.Paint(painter, node.canvasRect);
        });
        return true;
    });
    return list;
}

}  // namespace slipline
