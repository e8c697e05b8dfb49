#include "content/content.h"

#include "content/scenes/scenes.h"

namespace slipline::content {

void RegisterAll() { RegisterScenes(); }

}  // namespace slipline::content
