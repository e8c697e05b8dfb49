#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"

namespace slipline {

class Object;

/// Fingers and the mouse as the host reports them, turned into pointer events on the UI. The host's calls are
/// queued and carried out at the start of the next frame, in the order they came. Reach it through Pointers().
class PointerInput {
public:
    /// Screen pixels that a pressed pointer must move before it drags, as a share of the screen's shorter side.
    float dragThreshold = 0.008f;

    // For the host: pixels from the top left. The mouse is pointer 0.

    void Down(int pointer, Vec2 pixel);
    void Move(int pointer, Vec2 pixel);
    void Up(int pointer, Vec2 pixel);
    /// Every pointer lets go without a click. Losing the input focus does the same by itself.
    void CancelAll();

    /// Carries out what was queued. The application calls this at its point of the frame.
    void Process();

    bool IsDown(int pointer) const;
    /// Pointers held down now.
    int DownCount() const;
    /// The object that took this pointer's press, if it is down.
    Object* Pressed(int pointer) const;

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Queued {
        Kind kind;
        int pointer;
        Vec2 pixel;
    };
    struct State {
        int pointer = 0;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        bool down = false;
        bool dragging = false;
        bool clickable = false;
        Ref<Object> hit;
        Ref<Object> pressed;      ///< Took the down event, or else the click handler.
        Ref<Object> clickTarget;  ///< The click handler found at the press.
        Ref<Object> dragTarget;
        std::vector<Ref<Object>> entered;  ///< From the hit object up, those that took an enter.
    };

    State& StateOf(int pointer);
    PointerEvent EventOf(const State& state, Vec2 delta) const;
    void Press(State& state, Vec2 pixel);
    void MoveTo(State& state, Vec2 pixel);
    void Release(State& state, Vec2 pixel, bool cancelled);
    void Hover(State& state, Object* hit, const PointerEvent& event);

    std::vector<Queued> queue_;
    std::vector<Queued> processing_;
    std::vector<State> states_;
};

PointerInput& Pointers();

/// Solves layout and carries out the queued pointer events of the current application.
void ProcessPointerEvents();

}  // namespace slipline
