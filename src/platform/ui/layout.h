#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace slipline {

/// Tells a layout group what size a child wants, in place of what it would measure.
class LayoutElement : public Component {
public:
    Vec2 preferredSize{-1, -1};  ///< Canvas units; a negative axis is measured.
    Vec2 flexible{0, 0};         ///< Shares of the space left over, against the other children's.
    bool ignoreLayout = false;   ///< The group leaves it where it is.
};

/// Space kept clear inside a layout group's edges, in canvas units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places and sizes its active children. Layout is solved when a tree wakes, before any other creation hook of it, and
/// again at the start of each frame and before drawing.
class LayoutGroup : public Component {
public:
    Padding padding;
    /// Where the children sit when they don't fill the group: 0..1 from the left, and from the bottom.
    Vec2 childAlignment{0.5f, 1};
    /// Resizes the group to what its children want along that axis, as a scroll list's content does.
    bool fitWidth = false;
    bool fitHeight = false;

    /// Canvas units, padding included.
    virtual Vec2 PreferredSize() const = 0;
    /// Places the children inside a rectangle of this size.
    virtual void Arrange(Vec2 size) = 0;

    int ExecutionOrder() const override { return kLayoutOrder; }

protected:
    /// The active children that it places.
    std::vector<RectTransform*> LaidOut() const;
    /// Puts a child's top left corner at `topLeft` below and right of the group's top left, at a size.
    static void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size);
    Vec2 Inner(Vec2 size) const {
        return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    }

private:
    void OnCreate() override;
};

/// Children in a row or a column.
class LinearLayout : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };

    Axis axis = Axis::Vertical;
    float spacing = 0;
    /// The group sets the children's width or height; otherwise each keeps its own.
    bool controlWidth = true;
    bool controlHeight = true;
    /// A controlled size takes the space that is there: across the axis all of it, along the axis a share of what is
    /// left over, for children that are not flexible.
    bool expandWidth = false;
    bool expandHeight = false;

    Vec2 PreferredSize() const override;
    void Arrange(Vec2 size) override;
};

/// A row, left to right.
class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() {
        axis = Axis::Horizontal;
        expandHeight = true;
        childAlignment = {0, 0.5f};
    }
};

/// A column, top to bottom.
class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() { expandWidth = true; }
};

/// Cells of one size, filled row by row from the top left.
class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{200, 200};
    Vec2 spacing{0, 0};
    int columns = 0;  ///< 0: as many as the width holds.

    Vec2 PreferredSize() const override;
    void Arrange(Vec2 size) override;

private:
    int ColumnsFor(float width, std::size_t count) const;
};

/// What a child of a layout group wants to be, in canvas units; a wrapping text wants its height at `width`.
Vec2 PreferredSizeOf(const RectTransform& child, float width = 1e30f);
Vec2 FlexibleOf(const RectTransform& child);

/// Solves the layout of `object`, of what lies below it, and of the layout groups above it that place it.
void SolveLayoutAround(Object& object);
/// Solves every layout group at or below `root`, parents first.
void SolveLayout(Object& root);

}  // namespace slipline
