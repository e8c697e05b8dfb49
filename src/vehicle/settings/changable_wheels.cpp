/*
 * Looks up the two customization assets under their resource names; each call asks the resources
 * again, with no pointer kept here.
 */
#include "vehicle/settings/changable_wheels.h"

#include "platform/scene/resources.h"

namespace slipline {

QVX_ChangableWheels* QVX_ChangableWheels::Instance() {
    return Resources::Load<QVX_ChangableWheels>("QVX_ChangableWheels");
}

QVX_CustomizationSetups* QVX_CustomizationSetups::Instance() {
    return Resources::Load<QVX_CustomizationSetups>("QVX_CustomizationSetups");
}

}  // namespace slipline
