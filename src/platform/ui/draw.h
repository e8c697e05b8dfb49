#pragma once

#include "platform/render/draw_list.h"

namespace slipline {

/// Solves layout and paints every visible graphic of the current application into its draw list for this frame. The
/// host calls it when it draws, and hands the list to the renderer.
const DrawList2D& BuildUiDrawList();

}  // namespace slipline
