#pragma once

#include <memory>

#include "platform/scene/ref.h"

namespace slipline {

struct QVX_Settings;
struct QVX_GroundMaterials;
struct QVX_ChangableWheels;
class QVX_SceneManager;

/// The run-time settings copies and the scene manager, each looked up on first use and kept. Parts, scene helpers and
/// widgets all reach them through one of these.
class QVX_SettingsCache {
public:
    /// Null when the asset is missing.
    QVX_Settings* Settings();
    QVX_GroundMaterials* GroundMaterials();
    QVX_ChangableWheels* ChangableWheels();
    /// Made when the scene has none.
    QVX_SceneManager& SceneManager();

private:
    std::shared_ptr<QVX_Settings> settings_;
    std::shared_ptr<QVX_GroundMaterials> groundMaterials_;
    std::shared_ptr<QVX_ChangableWheels> changableWheels_;
    Ref<QVX_SceneManager> sceneManager_;
};

}  // namespace slipline
