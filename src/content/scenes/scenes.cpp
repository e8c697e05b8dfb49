#include "content/scenes/scenes.h"

#include "content/scenes/proving_ground.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

void RegisterScenes() { Scenes().Register("proving-ground", BuildProvingGround); }

}  // namespace slipline::content
