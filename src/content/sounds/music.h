#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"

namespace slipline::content {

/// The menu's tune: slow, warm, a looping bar pattern of drums, bass and a melody.
AudioClipRef MenuTune();
/// The three driving tunes, faster and brighter, each with its own key, groove and melody.
std::vector<AudioClipRef> DrivingTunes();

/// A short thud with a crunch on top, for a crash that ends a combo; two of them, a little different.
std::vector<AudioClipRef> CrashStings();
/// A short soft whoosh for a sliding button, and a tick for a counter.
AudioClipRef SlideSound();
AudioClipRef TickSound();

}  // namespace slipline::content
