#pragma once

#include <memory>

#include "platform/input/action.h"

namespace slipline {

/// The game's controls: the driving, camera and replay maps, with each action at the position the input hub reads.
std::shared_ptr<InputActionAsset> MakeInputActions();

/// Registers them as the resource "QVX_InputActions".
void RegisterInputActions();

}  // namespace slipline
