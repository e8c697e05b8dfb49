#include "content/scenes/scenes.h"

#include "content/scenes/circuit.h"
#include "content/scenes/city.h"
#include "content/scenes/menu.h"
#include "content/scenes/proving_ground.h"
#include "content/scenes/traffic_demo.h"
#include "platform/scene/scenes.h"

namespace slipline::content {

void RegisterScenes() {
    // By build index: the game starts in the menu, and the offline map index is saved by it.
    Scenes().Register("menu", BuildMenu);
    Scenes().Register("city", BuildCity);
    Scenes().Register("circuit", BuildCircuit);
    Scenes().Register("proving-ground", BuildProvingGround);
    Scenes().Register("traffic-demo", BuildTrafficDemo);
}

}  // namespace slipline::content
