/*
 * Fetches the settings objects that the content registers, each by a fixed string and its type
 * together; the string has to match the registered name, and a lookup that finds nothing gives
 * null.
 */
#include "game/profile/settings.h"

#include "platform/scene/resources.h"

namespace slipline {

KZ_Settings* KZ_Settings::Instance() { return Resources::Load<KZ_Settings>("KZ_Settings"); }
KZ_PlayerCars* KZ_PlayerCars::Instance() { return Resources::Load<KZ_PlayerCars>("KZ_PlayerCars"); }
KZ_SelectableWheels* KZ_SelectableWheels::Instance() {
    return Resources::Load<KZ_SelectableWheels>("KZ_SelectableWheels");
}
KZ_Resources* KZ_Resources::Instance() { return Resources::Load<KZ_Resources>("KZ_Resources"); }
KZ_SceneResources* KZ_SceneResources::Instance() { return Resources::Load<KZ_SceneResources>("KZ_SceneResources"); }

}  // namespace slipline
