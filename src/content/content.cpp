#include "content/content.h"

#include "content/scenes/scenes.h"
#include "content/settings/input_actions.h"

namespace slipline::content {

void RegisterAll() {
    RegisterInputActions();
    RegisterScenes();
}

}  // namespace slipline::content
