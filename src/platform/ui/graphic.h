#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace slipline {

class UiPainter;

/// Something that draws in a UI rectangle, and that a pointer can hit there.
class Graphic : public Component {
public:
    Color color = kWhite;
    /// Hit tests find it. Off, pointers pass through it to what lies behind.
    bool raycastTarget = true;
    /// Multiplies `color`. Widgets write it to show their state, so that the authored colour stays as it was.
    Color stateTint = kWhite;

    Color EffectiveColor() const { return color * stateTint; }

    /// Adds its triangles. `rect` is where it lies, in canvas units.
    virtual void Paint(UiPainter& painter, const Rect& rect) const = 0;
};

}  // namespace slipline
