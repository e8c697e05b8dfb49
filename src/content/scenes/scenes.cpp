#include "content/scenes/scenes.h"

#include "content/scenes/menu.h"
#include "content/scenes/proving_ground.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

void RegisterScenes() {
    // The menu is build index 0, where the game starts.
    Scenes().Register("menu", BuildMenu);
    Scenes().Register("proving-ground", BuildProvingGround);
}

}  // namespace slipline::content
