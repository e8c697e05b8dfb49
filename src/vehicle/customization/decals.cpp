/*
 * Puts decal and neon materials on the projectors of the car. Each manager keeps a choice as a
 * position in its material list, with -1 for none: Initialize turns the loadout's position into a
 * material, and UpgradeWithoutSave shows a material and looks up its position. The Upgrade methods
 * add RefreshAndSave to that. The decal manager runs its four places through Slots, while the neon
 * manager has one neon, which it makes if the car has none.
 */
#include "vehicle/customization/decals.h"

#include "platform/render/decal_projector.h"
#include "vehicle/customization/loadout.h"
#include "vehicle/settings/settings.h"

namespace slipline {
namespace {

template <class Part>
DecalProjector* ProjectorOf(Part& part, Ref<DecalProjector>& cache) {
    if (!cache) cache = part.object.template GetInChildren<DecalProjector>(Inactive::Include);
    return cache;
}

/// The position of the material in the list, the last of equals; -1 when it is not there.
int IndexIn(const std::vector<MaterialRef>& list, const MaterialRef& material) {
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == material) found = static_cast<int>(i);
    }
    return found;
}

/// The list's entry, or null for an index that it doesn't have.
MaterialRef EntryOf(const std::vector<MaterialRef>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

}  // namespace

void QVX_SetDecalDefaults::Apply(DecalProjector& projector, const MaterialRef& fallback) {
    projector.pivot = kZero;
    projector.drawDistance = kDrawDistance;
    // Only a stock material gives way to the fallback: none at all, or one with "Default" anywhere
    // in its name, in that exact case. `Default Decal` is replaced and `Flames` stays.
    const bool stock = !projector.material || projector.material->name.find("Default") != std::string::npos;
    if (stock && fallback) projector.material = fallback;
}

void QVX_VehicleUpgrade_Decal::SetDecal(const MaterialRef& material) {
    if (DecalProjector* const projector = ProjectorOf(*this, decalRenderer)) projector->material = material;
}

// Without settings the fallback is null, so pivot and draw distance are still set and the material
// stays.
void QVX_VehicleUpgrade_Decal::SetDefaults() {
    const QVX_Settings* const settings = QVX_Settings::Instance();
    if (DecalProjector* const projector = ProjectorOf(*this, decalRenderer))
        QVX_SetDecalDefaults::Apply(*projector, settings ? settings->defaultDecalMaterial : nullptr);
}

void QVX_VehicleUpgrade_Neon::SetNeonMaterial(const MaterialRef& material) {
    if (DecalProjector* const projector = ProjectorOf(*this, neonRenderer)) projector->material = material;
}

void QVX_VehicleUpgrade_Neon::SetDefaults() {
    const QVX_Settings* const settings = QVX_Settings::Instance();
    if (DecalProjector* const projector = ProjectorOf(*this, neonRenderer))
        QVX_SetDecalDefaults::Apply(*projector, settings ? settings->defaultNeonMaterial : nullptr);
}

// Decals

std::array<QVX_VehicleUpgrade_DecalManager::Slot, 4> QVX_VehicleUpgrade_DecalManager::Slots() {
    // UpgradeWithoutSave uses its location as the position in this array, so the order is fixed: 0
    // front, 1 back, 2 left, 3 right. Assigning `slot.index` writes to the manager's own field.
    return {Slot{decalFront, index_decalFront}, Slot{decalBack, index_decalBack}, Slot{decalLeft, index_decalLeft},
            Slot{decalRight, index_decalRight}};
}

void QVX_VehicleUpgrade_DecalManager::Show(QVX_VehicleUpgrade_Decal* decal, bool shown) {
    if (decal) decal->object.SetActive(shown);
}

void QVX_VehicleUpgrade_DecalManager::Fill(const MaterialRef& material, bool shown) {
    for (const Slot& slot : Slots()) {
        // Without a material to put on, the decals keep theirs and only their visibility changes.
        if (material && slot.decal) slot.decal->SetDecal(material);
        Show(slot.decal, shown);
    }
}

void QVX_VehicleUpgrade_DecalManager::Initialize() {
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    index_decalFront = loadout->decalIndexFront;
    index_decalBack = loadout->decalIndexBack;
    index_decalLeft = loadout->decalIndexLeft;
    index_decalRight = loadout->decalIndexRight;
    // All four are blanked first, so that a place whose index is now -1 doesn't go on showing an
    // earlier decal.
    Fill(decal_Null, false);
    for (const Slot& slot : Slots()) {
        if (slot.index == -1) continue;
        // An index that the list doesn't have selects nothing.
        const MaterialRef material = EntryOf(decals, slot.index);
        if (!material) {
            // Only the manager's index is reset; the loadout keeps its own. With 5 decals, 7 ends
            // up here, and so does an index whose entry is null.
            slot.index = -1;
            continue;
        }
        Show(slot.decal, true);
        if (slot.decal) slot.decal->SetDecal(material);
    }
}

void QVX_VehicleUpgrade_DecalManager::UpgradeWithoutSave(int location, const MaterialRef& material) {
    if (location < kFront || location > kRight) return;
    const Slot slot = Slots()[static_cast<std::size_t>(location)];
    Show(slot.decal, true);
    if (slot.decal) slot.decal->SetDecal(material);
    // A material that isn't in the list is shown all the same, but with index -1.
    slot.index = FindMaterialIndex(material);
}

void QVX_VehicleUpgrade_DecalManager::Upgrade(int location, const MaterialRef& material) {
    UpgradeWithoutSave(location, material);
    RefreshAndSave();
}

int QVX_VehicleUpgrade_DecalManager::FindMaterialIndex(const MaterialRef& material) const {
    return IndexIn(decals, material);
}

void QVX_VehicleUpgrade_DecalManager::Restore() {
    for (const Slot& slot : Slots()) slot.index = -1;
    Fill(decal_Null, false);
}

// Unlike Restore, leaves the indices alone.
void QVX_VehicleUpgrade_DecalManager::DisableAll() { Fill(decal_Null, false); }
void QVX_VehicleUpgrade_DecalManager::EnableAll() { Fill(decal_Null, true); }

// Neon

QVX_VehicleUpgrade_Neon& QVX_VehicleUpgrade_NeonManager::Neon() {
    // Callers get a reference and don't check for null, so a neon has to exist on return.
    if (!neon_) neon_ = object.GetInChildren<QVX_VehicleUpgrade_Neon>(Inactive::Include);
    if (!neon_) {
        // A neon made here stays dark until one is chosen.
        Object& made = object.AddChild("Neon");
        made.SetActive(false);
        neon_ = made.Add<QVX_VehicleUpgrade_Neon>();
    }
    return *neon_;
}

void QVX_VehicleUpgrade_NeonManager::Light(const MaterialRef& material, bool shown) {
    QVX_VehicleUpgrade_Neon& neon = Neon();
    neon.object.SetActive(shown);
    neon.SetNeonMaterial(material);
}

void QVX_VehicleUpgrade_NeonManager::Initialize() {
    // Put on before the loadout is looked at, so an index of -1 or one past the list leaves the
    // projector with this material.
    Neon().SetNeonMaterial(neon_Null);
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    index = loadout->neonIndex;
    if (index == -1) return;
    if (const MaterialRef material = EntryOf(neons, index)) {
        Light(material, true);
    } else {
        index = -1;
    }
}

void QVX_VehicleUpgrade_NeonManager::UpgradeWithoutSave(const MaterialRef& material) {
    Light(material, true);
    // A material listed twice gets the later position: picked from entry 1 and repeated at 3, it
    // is kept as 3, which shows the same material.
    index = FindMaterialIndex(material);
}

void QVX_VehicleUpgrade_NeonManager::Upgrade(const MaterialRef& material) {
    UpgradeWithoutSave(material);
    RefreshAndSave();
}

int QVX_VehicleUpgrade_NeonManager::FindMaterialIndex(const MaterialRef& material) const {
    return IndexIn(neons, material);
}

void QVX_VehicleUpgrade_NeonManager::Restore() {
    index = -1;
    if (neon_Null) Light(neon_Null, false);
}

void QVX_VehicleUpgrade_NeonManager::DisableAll() { Light(neon_Null, false); }
void QVX_VehicleUpgrade_NeonManager::EnableAll() { Light(neon_Null, true); }

}  // namespace slipline
