#pragma once

#include <functional>

#include "platform/ui/rect_transform.h"

namespace slipline {

class Canvas;

/// What the drawing pass and the hit test know of an object as they walk down a canvas.
struct UiNode {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
    RectFrame frame;
    Rect canvasRect;  ///< Where it lies, in canvas units.
    Rect clip;        ///< Canvas units outside which it is not drawn or hit; spans everything when unclipped.
    bool clipped = false;
    float alpha = 1;
    bool interactable = true;
    bool blocksPointers = true;
};

/// Visits the active objects of every enabled root canvas in drawing order: canvases by sort order, then each tree
/// depth-first, parents before children. Returning false from `visit` skips what lies below that object.
void WalkUi(const std::function<bool(const UiNode&)>& visit);

/// The enabled root canvases, in drawing order.
std::vector<Canvas*> RootCanvases();

/// Solves the layout of every root canvas.
void SolveAllLayouts();

}  // namespace slipline
