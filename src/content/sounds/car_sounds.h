#pragma once

#include "content/cars/car_design.h"
#include "content/sounds/engine_sounds.h"
#include "platform/scene/object.h"

namespace slipline::content {

/// A player car's engine sound, looked up by its design's name. Every player car has one.
const EngineVoice& EngineVoiceOf(const CarDesign& design);

/// The car's engine layers and its start, built once for each application from its voice, its idle and its limiter.
const std::vector<QVX_Audio::EngineSound>& EngineLayersOf(const CarDesign& design);
AudioClipRef EngineStartOf(const CarDesign& design);

/// The car's audio part, on a child "Audio" of its root: the shared sounds from the vehicle settings, and the car's own
/// engine layers and start.
QVX_Audio& AddVehicleAudio(Object& root, const CarDesign& design);

}  // namespace slipline::content
