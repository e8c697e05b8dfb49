/*
 * Fills each reference on first request and hands out the kept one afterwards.
 */
#include "vehicle/core/settings_cache.h"

#include "vehicle/core/scene_manager.h"
#include "vehicle/settings/runtime_settings.h"

namespace slipline {

// A failed lookup isn't remembered: while the asset is missing, each call tries again.
QVX_Settings* QVX_SettingsCache::Settings() {
    if (!settings_) settings_ = QVX_RuntimeSettings::QVXSettingsInstance();
    return settings_.get();
}

QVX_GroundMaterials* QVX_SettingsCache::GroundMaterials() {
    if (!groundMaterials_) groundMaterials_ = QVX_RuntimeSettings::QVXGroundMaterialsInstance();
    return groundMaterials_.get();
}

QVX_ChangableWheels* QVX_SettingsCache::ChangableWheels() {
    if (!changableWheels_) changableWheels_ = QVX_RuntimeSettings::QVXChangableWheelsInstance();
    return changableWheels_.get();
}

// Returns a reference, as Instance always yields a manager; an emptied reference is looked up
// anew.
QVX_SceneManager& QVX_SettingsCache::SceneManager() {
    if (!sceneManager_) sceneManager_ = QVX_SceneManager::Instance();
    return *sceneManager_;
}

}  // namespace slipline
