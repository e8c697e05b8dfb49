#pragma once

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace slipline {

/// A texture, or a plain colour, stretched over its rectangle: whole, nine-sliced, or filled part of the way.
class Image : public Graphic {
public:
    enum class Type {
        Simple,  ///< The whole texture over the whole rectangle.
        Sliced,  ///< Corners keep their size, edges stretch one way, the middle both.
        Filled,  ///< Only `fillAmount` of it, as a bar or a clock hand sweeps.
    };
    enum class FillMethod {
        Horizontal,  ///< From the left, or from the right when reversed.
        Vertical,    ///< From the bottom, or from the top when reversed.
        Radial,      ///< Clockwise from twelve o'clock, or anticlockwise when reversed.
    };

    TextureRef texture;  ///< Null draws the colour alone.
    Type type = Type::Simple;
    /// Texture pixels that Sliced keeps unstretched: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};
    /// Canvas units per texture pixel of the border.
    float borderScale = 1;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  ///< 0..1.
    bool fillReversed = false;

    void Paint(UiPainter& painter, const Rect& rect) const override;

private:
    void PaintSliced(UiPainter& painter, const Rect& rect, Color tint) const;
    void PaintFilled(UiPainter& painter, const Rect& rect, Color tint) const;
};

}  // namespace slipline
