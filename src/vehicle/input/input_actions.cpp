/*
 * Looks the input actions asset up by its resource name on each call.
 */
#include "vehicle/input/input_actions.h"

#include "platform/scene/resources.h"

namespace slipline {

QVX_InputActions* QVX_InputActions::Instance() { return Resources::Load<QVX_InputActions>("QVX_InputActions"); }

}  // namespace slipline
