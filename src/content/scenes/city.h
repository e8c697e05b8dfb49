#pragma once

#include "platform/scene/scenes.h"

namespace slipline::content {

/// The free-roam map: the port town on its island, with the vehicle cameras and the on-screen controls.
void BuildCity(Scene& scene);

}  // namespace slipline::content
