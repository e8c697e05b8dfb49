/*
 * Puts a colour on a vehicle's body through per-renderer copies of its body materials, and takes
 * the manager's colour from the loadout at start and on restore. A painter finds the slots that
 * draw its shared material and recolours the copies it has collected; the manager passes one
 * colour to its painters and, through the customizer, to the spoilers. The shared material stays
 * unpainted, which is what lets the stock colours be read back.
 */
#include "vehicle/customization/paint.h"

#include "platform/render/mesh_renderer.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/customization/spoilers_sirens.h"

namespace slipline {

void QVX_VehicleUpgrade_Paint::UpdatePaint(Color color) {
    if (!paintMaterial) {
        Log::Error("Body material is not selected for this painter, disabling this painter!");
        SetEnabled(false);
        return;
    }
    QVX_CarController* const vehicle = CarController();
    Object& root = vehicle ? vehicle->object : object.Root();
    for (MeshRenderer* const renderer : root.GetAllInChildren<MeshRenderer>(Inactive::Include)) {
        const std::span<const MaterialRef> shared = renderer->SharedMaterials();
        for (std::size_t slot = 0; slot < shared.size(); ++slot) {
            // Only slots still drawing the shared material itself match, so a renderer added later
            // is picked up by the next call.
            if (shared[slot] != paintMaterial) continue;
            renderer->EditMaterial(slot);
            instanceMaterials.push_back({*renderer, slot});
        }
    }
    for (const InstanceMaterial& instance : instanceMaterials) {
        MeshRenderer* const renderer = instance.renderer;
        if (!renderer) continue;
        Material& material = renderer->EditMaterial(instance.slot);
        if (material.Has(id)) material.SetColor(id, color);
        if (material.Has(kRimColor)) {
            // The sum is not clamped here: paint (0.2, 0.4, 0.8, 1) gives a rim of (0.55, 0.75,
            // 1.15, 1.35).
            material.SetColor(kRimColor,
                              {color.r + kRimLift, color.g + kRimLift, color.b + kRimLift, color.a + kRimLift});
        }
    }
}

Color QVX_VehicleUpgrade_Paint::StockColor() const { return paintMaterial ? paintMaterial->GetColor(id) : kWhite; }

void QVX_VehicleUpgrade_PaintManager::GetAllPainters() {
    paints.clear();
    for (QVX_VehicleUpgrade_Paint* const painter : object.GetAllInChildren<QVX_VehicleUpgrade_Paint>(Inactive::Include))
        paints.emplace_back(painter);
}

void QVX_VehicleUpgrade_PaintManager::Initialize() {
    if (paints.empty()) GetAllPainters();
    if (paints.empty()) return;
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    color = loadout->paint;
    // Alpha tells the marker from real white paint: (1, 1, 1, 0) restores, (1, 1, 1, 1) paints.
    if (color == kNoPaint) {
        Restore();
    } else {
        Paint(color);
    }
    defaultColors.clear();
    for (const Ref<QVX_VehicleUpgrade_Paint>& painter : paints) {
        // A painter without a material adds no entry, so positions match `paints` only when each
        // painter has one.
        if (painter && painter->paintMaterial) defaultColors.push_back(painter->StockColor());
    }
}

void QVX_VehicleUpgrade_PaintManager::Apply(Color newColor) {
    color = newColor;
    for (const Ref<QVX_VehicleUpgrade_Paint>& painter : paints) {
        if (painter) painter->UpdatePaint(newColor);
    }
    QVX_Customizer* const customizer = Customizer();
    QVX_VehicleUpgrade_SpoilerManager* const spoilers = customizer ? customizer->SpoilerManager() : nullptr;
    // kNoPaint is a marker and not a colour to show, so the spoilers do not get it.
    if (spoilers && !(newColor == kNoPaint)) spoilers->Paint(newColor);
}

void QVX_VehicleUpgrade_PaintManager::Paint(Color newColor) {
    if (paints.empty()) return;
    Apply(newColor);
    RefreshAndSave();
}

void QVX_VehicleUpgrade_PaintManager::PaintWithoutSave(Color newColor) {
    if (paints.empty()) return;
    Apply(newColor);
}

void QVX_VehicleUpgrade_PaintManager::Restore() {
    if (const QVX_CustomizationLoadout* const loadout = Loadout()) color = loadout->paint;
    // The shared material keeps the stock colour, so a restore before the colours were recorded still finds them.
    for (const Ref<QVX_VehicleUpgrade_Paint>& painter : paints) {
        // Each painter goes back to its own stock colour, and Apply is bypassed, so the spoilers
        // keep theirs.
        if (painter && painter->paintMaterial) painter->UpdatePaint(painter->StockColor());
    }
}

}  // namespace slipline
