/*
 * Waits in a routine for the frame's end and only then resolves layerName.
 */
#include "traffic/core/set_layer.h"

namespace slipline {

void GNV_SetLayer::OnStart() { StartRoutine(SetLayerAtEndOfFrame()); }

Routine GNV_SetLayer::SetLayerAtEndOfFrame() {
    co_await EndOfFrame();
    object.SetLayer(Layers::Find(layerName));
}

}  // namespace slipline
