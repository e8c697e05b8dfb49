#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace slipline {

class Object;

// What a player could see and touch on the UI now: for tools that play the game, and for tests. Positions are screen
// pixels from the top left.

/// The topmost object whose graphic takes pointers at that pixel, or null.
Object* HitAt(Vec2 pixel);
/// The object that a press at that pixel reaches: the hit one, or its nearest ancestor that takes pointers.
Object* WidgetAt(Vec2 pixel);
/// Some component on it takes pointer events.
bool TakesPointer(const Object& object);

struct VisibleText {
    Ref<Object> object;
    std::string text;
    Vec2 center;
};

struct VisibleWidget {
    Ref<Object> object;
    std::string name;
    std::string text;  ///< Of the first text at or below it.
    Vec2 center;       ///< Of the part of it that is on screen and not clipped.
    bool enabled = false;
    bool covered = false;  ///< A press at its centre would reach something else.
};

/// In drawing order, bottom first. Only texts with something to show, on screen, inside their masks, and not faded out.
std::vector<VisibleText> VisibleTexts();
/// Every visible object that takes pointers, in drawing order.
std::vector<VisibleWidget> VisibleWidgets();
/// Visible, and a press at its centre reaches it.
bool IsReachable(const Object& widget);

}  // namespace slipline
