/*
 * Turns an image's settings into quads or a triangle fan for the painter. Paint folds the state
 * tint into the colour once and takes one of three routes: a single quad, a grid of up to nine, or
 * a part of the rectangle whose texture coordinates are cut along with its shape. The geometry is
 * worked out in canvas units with y up while v runs down, so the bottom edge pairs with the larger
 * v.
 */
#include "platform/ui/image.h"

#include <array>
#include <vector>

#include "platform/ui/painter.h"

namespace slipline {

void Image::Paint(UiPainter& painter, const Rect& rect) const {
    const Color tint = EffectiveColor();
    switch (type) {
        case Type::Simple: painter.Quad(rect, {0, 0}, {1, 1}, tint, texture); break;
        case Type::Sliced: PaintSliced(painter, rect, tint); break;
        case Type::Filled: PaintFilled(painter, rect, tint); break;
    }
}

void Image::PaintSliced(UiPainter& painter, const Rect& rect, Color tint) const {
    const Vec2 textureSize = texture ? Vec2(texture->Size()) : Vec2(1, 1);
    // Borders shrink, all by one factor so that round corners stay round, when the rectangle can't hold them.
    Vec4 edge = border * borderScale;
    const Vec2 size = rect.Size();
    // Borders of 30 and 30 on a width of 40 give 40 / 60, so each shrinks to 20 and they just
    // meet. Zero borders fail the comparison, which keeps the division from meeting a zero.
    const float shrinkX = edge.x + edge.z > size.x ? size.x / (edge.x + edge.z) : 1;
    const float shrinkY = edge.y + edge.w > size.y ? size.y / (edge.y + edge.w) : 1;
    edge *= std::min(shrinkX, shrinkY);

    const std::array<float, 4> xs{rect.min.x, rect.min.x + edge.x, rect.max.x - edge.z, rect.max.x};
    const std::array<float, 4> ys{rect.min.y, rect.min.y + edge.y, rect.max.y - edge.w, rect.max.y};
    // Cut at the full border, not the shrunken one, so a squeezed corner still shows its whole
    // picture. A border of 16 on a texture 64 wide cuts at 0.25.
    const std::array<float, 4> us{0, border.x / textureSize.x, 1 - border.z / textureSize.x, 1};
    // v runs down the texture, y up the screen.
    const std::array<float, 4> vs{1, 1 - border.y / textureSize.y, border.w / textureSize.y, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            painter.Quad({{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}}, {us[column], vs[row + 1]},
                         {us[column + 1], vs[row]}, tint, texture);
        }
    }
}

void Image::PaintFilled(UiPainter& painter, const Rect& rect, Color tint) const {
    const float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod != FillMethod::Radial) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Rect part = rect;
        Vec2 uvTopLeft{0, 0}, uvBottomRight{1, 1};
        // At 0.25 of a bar 200 wide the span is 50, and u stops at 0.25 too, so the texture is
        // uncovered rather than squeezed.
        const float span = rect.Size()[axis] * amount;
        if (!fillReversed) {
            part.max[axis] = rect.min[axis] + span;
            if (axis == 0)
                uvBottomRight.x = amount;
            else
                uvTopLeft.y = 1 - amount;
        } else {
            part.min[axis] = rect.max[axis] - span;
            if (axis == 0)
                uvTopLeft.x = 1 - amount;
            else
                uvBottomRight.y = amount;
        }
        painter.Quad(part, uvTopLeft, uvBottomRight, tint, texture);
        return;
    }

    // The rim follows the rectangle's edge, so it needs a point at each corner that the sweep passes.
    const Vec2 centre = rect.Center();
    const Vec2 half = rect.Size() * 0.5f;
    const auto onEdge = [&](float angle) {
        const Vec2 direction{std::sin(angle), std::cos(angle)};
        // The nearer of the two edges ahead ends the ray. A direction almost parallel to an edge
        // gets a huge distance instead of a division by nearly zero, so the other edge decides.
        const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f,
                                     std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f);
        return centre + direction * reach;
    };
    const float sweep = amount * 2 * kPi;
    const float sense = fillReversed ? -1.f : 1.f;
    std::vector<float> angles{0};
    // Measured from twelve o'clock to the top right corner, 45 degrees in a square; the other
    // three mirror it. They must ascend, because Fan joins neighbouring points.
    const float firstCorner = std::atan2(half.x, half.y);
    const std::array<float, 4> corners{firstCorner, kPi - firstCorner, kPi + firstCorner, 2 * kPi - firstCorner};
    for (const float corner : corners) {
        // Half of a square sweeps 180 degrees and gives 0, 45, 135 and 180: four points, three
        // triangles. The strict comparison keeps a corner that the sweep ends on from being added
        // twice.
        if (corner < sweep) angles.push_back(corner);
    }
    angles.push_back(sweep);
    std::vector<Vec2> rim;
    rim.reserve(angles.size());
    for (const float angle : angles) rim.push_back(onEdge(sense * angle));
    painter.Fan(centre, rim, rect, {0, 0}, {1, 1}, tint, texture);
}

}  // namespace slipline
