#pragma once

#include "platform/scene/scenes.h"

namespace slipline::content {

/// The start screen: the showroom with the player's car on its turntable under the menu's panels, the orbit camera,
/// the music and the options' applier.
void BuildMenu(Scene& scene);

}  // namespace slipline::content
