/*
 * Sizes and places UI rectangles from the top of a tree down. SolveLayout fits a group to its
 * contents, arranges its children in the size it then has, and only afterwards goes into them, so
 * a nested group starts from what its parent gave it. Wishes travel the other way: PreferredSizeOf
 * asks a nested group, which asks its own children. Results are kept only in the RectTransforms,
 * so a solve also reads sizes that an earlier one wrote.
 */
#include "platform/ui/layout.h"

#include "platform/scene/object.h"
#include "platform/ui/text.h"

namespace slipline {
namespace {

/// The group's own size, as it would be laid out now.
Vec2 CurrentSize(const RectTransform& transform) {
    // With both anchors at one point sizeDelta is the whole size; stretched between two, it is
    // only part of it.
    return transform.anchorMin == transform.anchorMax ? transform.sizeDelta : transform.Size();
}

bool IsLaidOut(const Object& child) {
    // A child left out here takes no spacing either, since the groups count only what LaidOut
    // returns.
    if (!child.IsActiveSelf() || !child.Get<RectTransform>()) return false;
    const LayoutElement* const element = child.Get<LayoutElement>();
    return !element || !element->ignoreLayout;
}

void Fit(LayoutGroup& group, RectTransform& transform) {
    if (!group.fitWidth && !group.fitHeight) return;
    const Vec2 wanted = group.PreferredSize();
    const Vec2 now = CurrentSize(transform);
    // Adds the difference instead of assigning the size, because with stretched anchors sizeDelta
    // is only an offset. A group 300 wide that wants 340 gains 40 either way.
    if (group.fitWidth) transform.sizeDelta.x += wanted.x - now.x;
    if (group.fitHeight) transform.sizeDelta.y += wanted.y - now.y;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LaidOut() const {
    std::vector<RectTransform*> children;
    for (Object* child : object.Children()) {
        if (IsLaidOut(*child)) children.push_back(child->Get<RectTransform>());
    }
    return children;
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) {
    // This replaces the child's own anchors, so that sizeDelta is its size and its position runs
    // from the group's top left corner to its pivot, with y up. A 100 by 40 child with a centred
    // pivot, placed at (10, 20), gets (60, -40).
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1 - child.pivot.y)};
}

void LayoutGroup::OnCreate() { SolveLayoutAround(object); }

Vec2 PreferredSizeOf(const RectTransform& child, float width) {
    // Later sources win: the current size, then an enabled group or else a text, then each axis
    // that the element sets. An element of {200, -1} fixes the width and leaves the height as
    // measured; zero counts as set.
    Vec2 size = CurrentSize(child);
    if (const LayoutGroup* const group = child.object.Get<LayoutGroup>(); group && group->IsEnabled()) {
        size = group->PreferredSize();
    } else if (const Text* const text = child.object.Get<Text>()) {
        size = text->PreferredSize(width);
    }
    if (const LayoutElement* const element = child.object.Get<LayoutElement>()) {
        if (element->preferredSize.x >= 0) size.x = element->preferredSize.x;
        if (element->preferredSize.y >= 0) size.y = element->preferredSize.y;
    }
    return size;
}

/// Whether the child says what size it wants along the axis, rather than just having one.
static bool IsMeasured(const RectTransform& child, int axis) {
    const LayoutElement* const element = child.object.Get<LayoutElement>();
    if (element && element->preferredSize[axis] >= 0) return true;
    const LayoutGroup* const group = child.object.Get<LayoutGroup>();
    // These measure both axes, whereas an element speaks only for the axes it sets.
    return (group && group->IsEnabled()) || child.object.Get<Text>();
}

Vec2 FlexibleOf(const RectTransform& child) {
    const LayoutElement* const element = child.object.Get<LayoutElement>();
    // Negative shares count as none, so they can't cancel out the others in the total that Arrange
    // divides by.
    return element ? glm::max(element->flexible, Vec2(0)) : Vec2(0);
}

Vec2 LinearLayout::PreferredSize() const {
    const int along = axis == Axis::Horizontal ? 0 : 1;
    const int across = 1 - along;
    const std::vector<RectTransform*> children = LaidOut();
    Vec2 size{0, 0};
    const float innerWidth = Inner(CurrentSize(*object.Get<RectTransform>())).x;
    for (const RectTransform* child : children) {
        // Only a column that controls widths knows how wide a text will be, and so how high it
        // wraps; otherwise it is measured unwrapped.
        const Vec2 wanted = PreferredSizeOf(*child, along == 1 && controlWidth ? innerWidth : Text::kUnlimited);
        size[along] += wanted[along];
        size[across] = std::max(size[across], wanted[across]);
    }
    // Gaps lie only between children: three of 40 with a spacing of 10 want 140 before padding.
    // The check also keeps the unsigned count from wrapping below zero.
    if (children.size() > 1) size[along] += spacing * static_cast<float>(children.size() - 1);
    return size + Vec2{padding.left + padding.right, padding.top + padding.bottom};
}

void LinearLayout::Arrange(Vec2 size) {
    const int along = axis == Axis::Horizontal ? 0 : 1;
    const int across = 1 - along;
    const bool control[] = {controlWidth, controlHeight};
    const bool expand[] = {expandWidth, expandHeight};
    const Vec2 inner = Inner(size);
    const std::vector<RectTransform*> children = LaidOut();
    // Must come before the count less one below, which would wrap round for an empty group.
    if (children.empty()) return;

    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    float total = spacing * static_cast<float>(children.size() - 1);
    float flexibleTotal = 0;
    for (const RectTransform* child : children) {
        Vec2 childSize = CurrentSize(*child);
        // The size across comes first, because in a column it is the width at which a text's
        // height is then measured.
        if (control[across]) {
            const float wanted = PreferredSizeOf(*child)[across];
            childSize[across] = expand[across] ? inner[across] : std::min(wanted, inner[across]);
        }
        if (control[along]) childSize[along] = PreferredSizeOf(*child, childSize.x)[along];
        // A child that only has a size, and is to grow, starts from nothing: its size is what the group gave it.
        if (control[along] && (FlexibleOf(*child)[along] > 0 || expand[along]) && !IsMeasured(*child, along)) {
            // Otherwise it would ask again for what the last solve gave it, and couldn't shrink
            // along with the group.
            childSize[along] = 0;
        }
        sizes.push_back(childSize);
        total += childSize[along];
        flexibleTotal += FlexibleOf(*child)[along];
    }

    // What is left over goes to the flexible children, or else evenly to all when the group expands them.
    const float spare = inner[along] - total;
    // When the children need more than there is, spare is negative and nobody is shrunk: they run
    // past the end.
    if (spare > 0 && control[along] && (flexibleTotal > 0 || expand[along])) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            // With 100 to spare, flexible values of 1 and 3 add 25 and 75. Children whose flexible
            // is 0 then get nothing, even if the group expands.
            const float share = flexibleTotal > 0 ? FlexibleOf(*children[i])[along] / flexibleTotal
                                                  : 1.f / static_cast<float>(children.size());
            sizes[i][along] += spare * share;
        }
        // The children now fill the axis, which leaves nothing for alignment to share out.
        total = inner[along];
    }

    // Along the axis, alignment shares out what is still free: from the left, or down from the top.
    const float free = std::max(0.f, inner[along] - total);
    float cursor = along == 0 ? free * childAlignment.x : free * (1 - childAlignment.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vec2 topLeft{padding.left, padding.top};
        topLeft[along] += cursor;
        // Not clamped: a centred child that is 20 too wide sticks out by 10 on each side.
        const float slack = inner[across] - sizes[i][across];
        topLeft[across] += across == 0 ? slack * childAlignment.x : slack * (1 - childAlignment.y);
        PlaceChild(*children[i], topLeft, sizes[i]);
        cursor += sizes[i][along] + spacing;
    }
}

int GridLayout::ColumnsFor(float width, std::size_t count) const {
    if (columns > 0) return columns;
    // Only gaps between columns take room, so one extra gap is added to the width to make the
    // division come out: 620 with cells of 200 and gaps of 10 gives 630 / 210, three columns. The
    // lower bound on the divisor keeps it from reaching zero.
    const int fit = FloorToInt((width + spacing.x) / std::max(1.f, cellSize.x + spacing.x));
    // At least one column, even when none fits or there are no children, because callers divide by
    // the result.
    return std::clamp(fit, 1, std::max(1, static_cast<int>(count)));
}

Vec2 GridLayout::PreferredSize() const {
    const std::size_t count = LaidOut().size();
    const int across = ColumnsFor(Inner(CurrentSize(*object.Get<RectTransform>())).x, count);
    // Rounds up: seven children in three columns need (7 + 2) / 3 = 3 rows.
    const int down = count == 0 ? 0 : static_cast<int>((count + across - 1) / across);
    const auto span = [](int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0; };
    return {span(count == 0 ? 0 : across, cellSize.x, spacing.x) + padding.left + padding.right,
            span(down, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayout::Arrange(Vec2 size) {
    const std::vector<RectTransform*> children = LaidOut();
    if (children.empty()) return;
    const Vec2 inner = Inner(size);
    const int across = ColumnsFor(inner.x, children.size());
    const int down = static_cast<int>((children.size() + across - 1) / across);
    const Vec2 used{across * cellSize.x + (across - 1) * spacing.x, down * cellSize.y + (down - 1) * spacing.y};
    // The block is aligned as a whole, so a short last row still begins in the first column. A
    // block too big for the group starts at the padding and runs over on the right or below.
    const Vec2 start{padding.left + std::max(0.f, inner.x - used.x) * childAlignment.x,
                     padding.top + std::max(0.f, inner.y - used.y) * (1 - childAlignment.y)};
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Child 7 of a grid with three columns lands in column 1 of row 2, both counted from zero.
        const Vec2 cell{static_cast<float>(static_cast<int>(i) % across),
                        static_cast<float>(static_cast<int>(i) / across)};
        PlaceChild(*children[i], start + cell * (cellSize + spacing), cellSize);
    }
}

void SolveLayout(Object& root) {
    if (LayoutGroup* const group = root.Get<LayoutGroup>(); group && group->IsEnabled()) {
        if (RectTransform* const transform = root.Get<RectTransform>()) {
            Fit(*group, *transform);
            group->Arrange(transform->Size());
        }
    }
    // Goes on below objects that have no group too, since one may lie deeper.
    for (Object* child : root.Children()) {
        if (child->IsActiveSelf()) SolveLayout(*child);
    }
}

void SolveLayoutAround(Object& object) {
    Object* top = &object;
    while (top->Parent() && top->Parent()->Get<LayoutGroup>()) top = top->Parent();
    // A group's size may be set by the group above it, so solving starts at the top of the
    // unbroken chain. A parent without a group ends the climb.
    SolveLayout(*top);
}

}  // namespace slipline
