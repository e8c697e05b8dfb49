#pragma once

union SDL_Event;

namespace slipline {

/// Hands one event of the window host's library to the current application's devices: keys, mouse, game
/// controllers (opened as they are plugged in), the accelerometer and the window's focus. Answers false for any other
/// event, which the host deals with itself. Typed text is the UI's, not this.
bool FeedSdlEvent(const SDL_Event& event);

}  // namespace slipline
