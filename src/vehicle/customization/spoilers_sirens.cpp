/*
 * Shows one spoiler and one siren at a time out of those found below each manager, and colours the
 * spoilers. Both managers hand their list to the same static helpers, which gather, hide and
 * select, and keep the index that comes back as the current choice. At start-up the choice comes
 * from the loadout; later the caller brings it, and the saving upgrades then pass the result on to
 * be recorded. The list has to be gathered first, as the upgrades do nothing while it is empty.
 */
#include "vehicle/customization/spoilers_sirens.h"

#include "platform/render/mesh_renderer.h"
#include "vehicle/customization/loadout.h"

namespace slipline {

void QVX_VehicleUpgrade_Spoiler::UpdatePaint(Color color) {
    // Tested ahead of the renderer, so a spoiler that isn't painted may lack one without logging
    // an error.
    if (index == -1) return;
    MeshRenderer* const renderer = bodyRenderer;
    if (!renderer) {
        Log::Error("Body renderer of this spoiler is not selected!");
        return;
    }
    // Other negative slots stop here: cast to an unsigned size, -2 would become a huge slot
    // number.
    if (index < 0) return;
    renderer->EditMaterial(static_cast<std::size_t>(index)).SetColor(id, color);
}

void QVX_VehicleUpgrade_Spoiler::SetDefaults() { bodyRenderer = object.GetInChildren<MeshRenderer>(Inactive::Include); }

template <class Part>
void QVX_PartChoice<Part>::Gather(Object& below, std::vector<Ref<Part>>& parts) {
    parts.clear();
    // Inactive parts count too, since hiding a part deactivates it and a later gather would
    // otherwise miss it.
    for (Part* const part : below.GetAllInChildren<Part>(Inactive::Include)) parts.emplace_back(part);
}

template <class Part>
void QVX_PartChoice<Part>::ShowAll(const std::vector<Ref<Part>>& parts, bool shown) {
    for (const Ref<Part>& part : parts) {
        if (part) part->object.SetActive(shown);
    }
}

template <class Part>
int QVX_PartChoice<Part>::Select(const std::vector<Ref<Part>>& parts, int index) {
    ShowAll(parts, false);
    // With three parts, index 2 shows the last one, while 3 or -1 answers -1 with all of them
    // already hidden. An empty entry counts as no part.
    if (index < 0 || index >= static_cast<int>(parts.size()) || !parts[index]) return -1;
    parts[index]->object.SetActive(true);
    return index;
}

template class QVX_PartChoice<QVX_VehicleUpgrade_Spoiler>;
template class QVX_PartChoice<QVX_VehicleUpgrade_Siren>;

using Spoilers = QVX_PartChoice<QVX_VehicleUpgrade_Spoiler>;
using Sirens = QVX_PartChoice<QVX_VehicleUpgrade_Siren>;

// Spoilers

void QVX_VehicleUpgrade_SpoilerManager::GetAllSpoilers() { Spoilers::Gather(object, spoilers); }

void QVX_VehicleUpgrade_SpoilerManager::Initialize() {
    if (spoilers.empty()) GetAllSpoilers();
    if (spoilers.empty()) return;
    Spoilers::ShowAll(spoilers, false);
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    spoilerIndex = loadout->spoiler;
    if (spoilerIndex == -1) return;
    Show(spoilerIndex);
}

void QVX_VehicleUpgrade_SpoilerManager::Show(int index) {
    // Stored before painting, because Paint returns early while the index is -1.
    spoilerIndex = Spoilers::Select(spoilers, index);
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (spoilerIndex != -1 && loadout && !(loadout->paint == kNoPaint)) Paint(loadout->paint);
}

void QVX_VehicleUpgrade_SpoilerManager::Upgrade(int index) {
    if (spoilers.empty()) return;
    Show(index);
    RefreshAndSave();
}

void QVX_VehicleUpgrade_SpoilerManager::UpgradeWithoutSave(int index) {
    if (spoilers.empty()) return;
    Show(index);
}

void QVX_VehicleUpgrade_SpoilerManager::Paint(Color color) {
    if (spoilers.empty() || spoilerIndex == -1) return;
    for (const Ref<QVX_VehicleUpgrade_Spoiler>& spoiler : spoilers) {
        // Hidden spoilers take the colour as well, not just the one on show.
        if (spoiler) spoiler->UpdatePaint(color);
    }
}

void QVX_VehicleUpgrade_SpoilerManager::Restore() {
    spoilerIndex = -1;
    Spoilers::ShowAll(spoilers, false);
}

void QVX_VehicleUpgrade_SpoilerManager::DisableAll() {
    if (spoilers.empty()) GetAllSpoilers();
    Spoilers::ShowAll(spoilers, false);
}

// Leaves spoilerIndex as it was; all spoilers stay visible together until the next selection hides
// them again.
void QVX_VehicleUpgrade_SpoilerManager::EnableAll() {
    if (spoilers.empty()) GetAllSpoilers();
    Spoilers::ShowAll(spoilers, true);
}

// Sirens

void QVX_VehicleUpgrade_SirenManager::GetAllSirens() { Sirens::Gather(object, sirens); }

void QVX_VehicleUpgrade_SirenManager::Initialize() {
    if (sirens.empty()) GetAllSirens();
    if (sirens.empty()) return;
    Sirens::ShowAll(sirens, false);
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    sirenIndex = loadout->siren;
    if (sirenIndex != -1) sirenIndex = Sirens::Select(sirens, sirenIndex);
}

void QVX_VehicleUpgrade_SirenManager::Upgrade(int index) {
    if (sirens.empty()) return;
    // The index is settled before the refresh, which hands this manager's state to the loadout.
    sirenIndex = Sirens::Select(sirens, index);
    RefreshAndSave();
}

void QVX_VehicleUpgrade_SirenManager::UpgradeWithoutSave(int index) {
    if (sirens.empty()) return;
    sirenIndex = Sirens::Select(sirens, index);
}

void QVX_VehicleUpgrade_SirenManager::Restore() {
    sirenIndex = -1;
    Sirens::ShowAll(sirens, false);
}

void QVX_VehicleUpgrade_SirenManager::DisableAll() {
    if (sirens.empty()) GetAllSirens();
    Sirens::ShowAll(sirens, false);
}

void QVX_VehicleUpgrade_SirenManager::EnableAll() {
    if (sirens.empty()) GetAllSirens();
    Sirens::ShowAll(sirens, true);
}

}  // namespace slipline
