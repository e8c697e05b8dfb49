/*
 * Hands out one shared, writable copy of each settings asset. Every getter passes its own slot of
 * the shared `Copies` to `CopyOnce`, which fills it on first use and returns it from then on.
 */
#include "vehicle/settings/runtime_settings.h"

#include "platform/core/context.h"
#include "platform/scene/resources.h"

namespace slipline {
namespace {

struct Copies {
    std::shared_ptr<QVX_Settings> settings;
    std::shared_ptr<QVX_GroundMaterials> groundMaterials;
    std::shared_ptr<QVX_ChangableWheels> changableWheels;
};

template <class Asset>
std::shared_ptr<Asset> CopyOnce(std::shared_ptr<Asset>& copy) {
    if (!copy) {
        // A missing asset leaves the slot empty, so the next call looks for it again.
        if (const Asset* const asset = Asset::Instance()) copy = std::make_shared<Asset>(*asset);
    }
    return copy;
}

}  // namespace

std::shared_ptr<QVX_Settings> QVX_RuntimeSettings::QVXSettingsInstance() { return CopyOnce(Shared<Copies>().settings); }

std::shared_ptr<QVX_GroundMaterials> QVX_RuntimeSettings::QVXGroundMaterialsInstance() {
    return CopyOnce(Shared<Copies>().groundMaterials);
}

std::shared_ptr<QVX_ChangableWheels> QVX_RuntimeSettings::QVXChangableWheelsInstance() {
    return CopyOnce(Shared<Copies>().changableWheels);
}

// Whoever still holds an earlier copy keeps it alive, but no longer shares changes with those who
// ask afterwards.
void QVX_RuntimeSettings::Clear() { Shared<Copies>() = {}; }

}  // namespace slipline
