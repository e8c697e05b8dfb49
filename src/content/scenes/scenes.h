#pragma once

namespace slipline::content {

/// Registers every scene, in build-index order.
void RegisterScenes();

}  // namespace slipline::content
