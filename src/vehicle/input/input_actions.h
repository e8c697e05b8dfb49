#pragma once

#include <memory>

#include "platform/input/action.h"

namespace slipline {

/// The settings asset that carries the game's input actions: driving, camera and replay maps, in that order, with their
/// actions at fixed positions. Content registers it as the resource "QVX_InputActions".
struct QVX_InputActions {
    std::shared_ptr<InputActionAsset> inputActions;

    /// The loaded asset; null when the resources have none.
    static QVX_InputActions* Instance();
};

}  // namespace slipline
