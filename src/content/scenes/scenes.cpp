#include "content/scenes/scenes.h"

#include "content/scenes/city.h"
#include "content/scenes/proving_ground.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

void RegisterScenes() {
    Scenes().Register("proving-ground", BuildProvingGround);
    Scenes().Register("city", BuildCity);
}

}  // namespace slipline::content
