#include "content/scenes/scenes.h"

#include "content/scenes/city.h"
#include "content/scenes/proving_ground.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

void RegisterScenes() {
    // The gameplay map is scene 1 once the menu stands before it.
    Scenes().Register("city", BuildCity);
    Scenes().Register("proving-ground", BuildProvingGround);
}

}  // namespace slipline::content
