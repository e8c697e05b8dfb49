#pragma once

#include <string>

#include "platform/scene/object.h"

namespace slipline {

/// Puts its object on a named layer at the end of its first frame, after everything built with it has woken.
class GNV_SetLayer : public Component {
public:
    std::string layerName = "Default";

protected:
    void OnStart() override;

private:
    Routine SetLayerAtEndOfFrame();
};

}  // namespace slipline
