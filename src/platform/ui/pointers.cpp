/*
 * Turns pointer calls queued by the host into handler calls on UI objects. Down, Move, Up and
 * CancelAll just append to the queue; Process then solves the layouts, so that hit tests see
 * current rectangles, and plays the queue back through Press, MoveTo and Release. Each pointer has
 * a State that is kept while it is held or over something. Targets are picked at the press and
 * stored there, while Hover compares the chain of objects under the pointer with the previous one.
 */
#include "platform/ui/pointers.h"

#include <algorithm>

#include "platform/core/setup.h"
#include "platform/input/devices.h"
#include "platform/scene/object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/query.h"
#include "platform/ui/ui_tree.h"

namespace slipline {
namespace {

template <class Handler>
bool Handles(const Object& object) {
    bool handles = false;
    object.ForEach<Component>([&](Component& component) {
        handles = handles || (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component));
    });
    return handles;
}

/// The object itself or its nearest ancestor with an enabled handler of that kind.
template <class Handler>
Object* HandlerFor(Object* start) {
    for (Object* at = start; at; at = at->Parent()) {
        if (Handles<Handler>(*at)) return at;
    }
    return nullptr;
}

/// Calls each enabled handler of that kind on the object, in component order.
template <class Handler, class Call>
void Execute(Object* target, Call&& call) {
    if (!target) return;
    target->ForEach<Component>([&](Component& component) {
        if (!component.IsActiveAndEnabled()) return;
        if (Handler* const handler = dynamic_cast<Handler*>(&component)) call(*handler);
    });
}

/// From the object up to its root.
std::vector<Ref<Object>> Chain(Object* hit) {
    std::vector<Ref<Object>> chain;
    for (Object* at = hit; at; at = at->Parent()) chain.emplace_back(at);
    return chain;
}

}  // namespace

void PointerInput::Down(int pointer, Vec2 pixel) { queue_.push_back({Kind::Down, pointer, pixel}); }
void PointerInput::Move(int pointer, Vec2 pixel) { queue_.push_back({Kind::Move, pointer, pixel}); }
void PointerInput::Up(int pointer, Vec2 pixel) { queue_.push_back({Kind::Up, pointer, pixel}); }
void PointerInput::CancelAll() { queue_.push_back({Kind::Cancel, 0, {}}); }

bool PointerInput::IsDown(int pointer) const {
    return std::ranges::any_of(states_, [&](const State& state) { return state.pointer == pointer && state.down; });
}

int PointerInput::DownCount() const {
    return static_cast<int>(std::ranges::count_if(states_, [](const State& state) { return state.down; }));
}

Object* PointerInput::Pressed(int pointer) const {
    for (const State& state : states_) {
        if (state.pointer == pointer && state.down) return state.pressed;
    }
    return nullptr;
}

// Adding a state can move the others in memory, so a reference from an earlier call must not be
// kept across this one.
PointerInput::State& PointerInput::StateOf(int pointer) {
    for (State& state : states_) {
        if (state.pointer == pointer) return state;
    }
    State& added = states_.emplace_back();
    added.pointer = pointer;
    return added;
}

PointerEvent PointerInput::EventOf(const State& state, Vec2 delta) const {
    return {state.pointer, state.position, delta, state.pressPosition, state.hit, state.pressed, state.dragging};
}

void PointerInput::Process() {
    SolveAllLayouts();
    // Calls that handlers make while the loop runs land in the other vector and wait for the next
    // Process, so the loop's iterators stay valid.
    processing_.swap(queue_);
    // Without focus every pointer is let go, and none goes down until it comes back.
    const bool focused = Devices().HasFocus();
    // Goes in front, so that held pointers are let go before queued moves are carried out; a
    // queued Up then finds its pointer not down and does nothing.
    if (!focused && DownCount() > 0) processing_.insert(processing_.begin(), {Kind::Cancel, 0, {}});
    for (const Queued& queued : processing_) {
        if (!focused && queued.kind == Kind::Down) continue;
        if (queued.kind == Kind::Cancel) {
            for (State& state : states_) {
                Release(state, state.position, true);
                // Release leaves the mouse hovering, so its exits have to be sent here.
                Hover(state, nullptr, EventOf(state, {0, 0}));
            }
            continue;
        }
        State& state = StateOf(queued.pointer);
        switch (queued.kind) {
            case Kind::Down:
                // A second Down without an Up ends the first press as cancelled: its handlers get
                // their up, but no click.
                if (state.down) Release(state, state.position, true);
                Press(state, queued.pixel);
                break;
            case Kind::Move: MoveTo(state, queued.pixel); break;
            case Kind::Up: Release(state, queued.pixel, false); break;
            case Kind::Cancel: break;
        }
    }
    processing_.clear();
    std::erase_if(states_, [](const State& state) { return !state.down && state.entered.empty(); });
}

// Sends exits and enters just for what changed between two chains. Going from one button to
// another on the same panel, the first button gets an exit, the second an enter, and the panel and
// its ancestors nothing.
void PointerInput::Hover(State& state, Object* hit, const PointerEvent& event) {
    const auto contains = [](const std::vector<Ref<Object>>& chain, const Ref<Object>& object) {
        return std::ranges::find(chain, object) != chain.end();
    };
    const std::vector<Ref<Object>> before = std::exchange(state.entered, Chain(hit));
    const std::vector<Ref<Object>>& now = state.entered;
    for (const Ref<Object>& left : before) {
        if (!contains(now, left))
            Execute<PointerExitHandler>(left, [&](auto& handler) { handler.OnPointerExit(event); });
    }
    // Outermost first, as the pointer crosses into each.
    for (auto entered = now.rbegin(); entered != now.rend(); ++entered) {
        if (!contains(before, *entered)) {
            Execute<PointerEnterHandler>(*entered, [&](auto& handler) { handler.OnPointerEnter(event); });
        }
    }
}

void PointerInput::Press(State& state, Vec2 pixel) {
    Object* const hit = HitAt(pixel);
    state.down = true;
    state.dragging = false;
    state.clickable = true;
    state.position = state.pressPosition = pixel;
    state.hit = hit;
    state.pressed = nullptr;
    Typing().PressedOn(hit);

    PointerEvent event = EventOf(state, {0, 0});
    Hover(state, hit, event);

    Object* const downTarget = HandlerFor<PointerDownHandler>(hit);
    // Found before OnPointerDown runs, so a handler that changes the tree does not change who gets
    // the click or the drag. Begin and end handlers need an enabled DragHandler on the same
    // object, as that alone picks the drag target.
    state.clickTarget = HandlerFor<PointerClickHandler>(hit);
    state.dragTarget = HandlerFor<DragHandler>(hit);
    state.pressed = downTarget ? downTarget : state.clickTarget.Get();
    event.pressed = state.pressed;
    Execute<PointerDownHandler>(downTarget, [&](auto& handler) { handler.OnPointerDown(event); });
}

void PointerInput::MoveTo(State& state, Vec2 pixel) {
    const Vec2 delta = pixel - state.position;
    state.position = pixel;
    if (!state.down && state.pointer != 0) return;
    Object* const hit = HitAt(pixel);
    state.hit = hit;
    Hover(state, hit, EventOf(state, delta));
    // Without a drag target the pointer never drags, so the press stays clickable however far it
    // strays.
    if (!state.down || !state.dragTarget) return;

    const IVec2 screen = Host().screenSize;
    // On a 1080 by 1920 screen the default share gives 0.008 * 1080 = 8.64 pixels, measured
    // straight from the press.
    const float threshold = dragThreshold * static_cast<float>(std::min(screen.x, screen.y));
    if (!state.dragging && Distance(pixel, state.pressPosition) >= threshold) {
        // Set before the events below are built, so they carry dragging as true. If the object
        // that took the press also takes the drag, clickable stays set and letting go over the
        // click target still clicks.
        state.dragging = true;
        // A drag that another object takes, as a list takes it from its row, ends the press without a click.
        if (state.pressed != state.dragTarget) {
            const PointerEvent up = EventOf(state, delta);
            Execute<PointerUpHandler>(state.pressed, [&](auto& handler) { handler.OnPointerUp(up); });
            state.clickable = false;
            state.pressed = state.dragTarget;
        }
        const PointerEvent begin = EventOf(state, delta);
        Execute<BeginDragHandler>(state.dragTarget, [&](auto& handler) { handler.OnBeginDrag(begin); });
    }
    if (state.dragging) {
        // The move that starts the drag sends this too, with the delta of that move alone, not the
        // whole way since the press.
        const PointerEvent drag = EventOf(state, delta);
        Execute<DragHandler>(state.dragTarget, [&](auto& handler) { handler.OnDrag(drag); });
    }
}

void PointerInput::Release(State& state, Vec2 pixel, bool cancelled) {
    if (!state.down) return;
    const Vec2 delta = pixel - state.position;
    state.position = pixel;
    if (!cancelled) state.hit = HitAt(pixel);
    const PointerEvent event = EventOf(state, delta);
    Execute<PointerUpHandler>(state.pressed, [&](auto& handler) { handler.OnPointerUp(event); });
    // Compares handlers, not hits: a press on a button's icon and a release on its label both lead
    // up to the button and count as a click.
    if (!cancelled && state.clickable && state.clickTarget &&
        HandlerFor<PointerClickHandler>(state.hit) == state.clickTarget) {
        Execute<PointerClickHandler>(state.clickTarget, [&](auto& handler) { handler.OnPointerClick(event); });
    }
    if (state.dragging) {
        Execute<EndDragHandler>(state.dragTarget, [&](auto& handler) { handler.OnEndDrag(event); });
    }
    // Cleared after the handlers, so during them IsDown and Pressed still answer as for a held
    // pointer.
    state.down = false;
    state.dragging = false;
    state.pressed = state.clickTarget = state.dragTarget = nullptr;
    // A finger that lifts has left; the mouse stays where it is.
    if (state.pointer != 0) Hover(state, nullptr, event);
}

PointerInput& Pointers() { return Shared<PointerInput>(); }

void ProcessPointerEvents() { Pointers().Process(); }

}  // namespace slipline
