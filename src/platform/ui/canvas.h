#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace slipline {

/// The root of a screen's UI: a reference canvas that scales to fit the screen, drawn over the 3D scene. Canvases
/// draw by sort order, then in order of creation; what lies below one draws in tree order, parents first.
///
/// A canvas below another canvas is an ordinary rectangle of it.
class Canvas : public Component {
public:
    enum class ScaleMode {
        Expand,              ///< The whole reference fits the screen; the canvas grows along the longer side.
        Shrink,              ///< The reference covers the screen; the canvas shrinks along the shorter side.
        MatchWidthOrHeight,  ///< Scales between fitting the width (0) and the height (1), by `match`.
    };

    Vec2 referenceSize{1920, 1080};  ///< Canvas units.
    ScaleMode scaleMode = ScaleMode::Expand;
    float match = 0.5f;
    int sortOrder = 0;  ///< Higher draws later, on top, and is hit first.

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// Canvas units that the screen spans.
    Vec2 Size() const;
    /// Screen pixels from the top left to canvas units from the bottom left, and back.
    Vec2 ToCanvas(Vec2 pixel) const;
    Vec2 ToScreen(Vec2 canvasPoint) const;
    /// It has no canvas above it.
    bool IsRoot() const;
};

/// Fades, locks or lets pointers pass through everything below it. Nested groups multiply their alpha.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    ///< Off, no widget below it reacts.
    bool blocksPointers = true;  ///< Off, pointers pass through what lies below it to whatever is behind.
};

/// Clips what lies below it, in drawing and in hit tests, to its own rectangle.
class RectMask : public Component {};

}  // namespace slipline
