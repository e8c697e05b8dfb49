#pragma once

#include "platform/scene/object.h"

namespace slipline {

/// Shapes the sound of the AudioSource on the same object. The filter is two-pole, with a cutoff and a resonance.
class AudioFilter : public Component {
public:
    float cutoffFrequency = 5000;  ///< Hz.
    float resonance = 1;           ///< Q; 0.707 is the flattest, more rings at the cutoff.
};

/// Takes the highs off above the cutoff: an engine heard through a wall, or music under a pause menu.
class LowPassFilter final : public AudioFilter {};

/// Takes the lows off below the cutoff: a thin radio voice, or wind without its rumble.
class HighPassFilter final : public AudioFilter {};

}  // namespace slipline
