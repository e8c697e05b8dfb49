#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/material.h"
#include "vehicle/customization/upgrade_component.h"

namespace slipline {

class MeshRenderer;

/// Recolours one body material of a vehicle: every renderer below the vehicle that draws a slot with `paintMaterial`
/// gets its own copy of that slot, and the copies take the colour. The shared material keeps the stock colour.
class QVX_VehicleUpgrade_Paint : public QVX_Component {
public:
    /// A renderer's own copy of one material slot.
    struct InstanceMaterial {
        Ref<MeshRenderer> renderer;
        std::size_t slot = 0;
    };

    static constexpr std::string_view kRimColor = "_RimColor";
    /// How far above the paint the rim colour sits, in every channel.
    static constexpr float kRimLift = 0.35f;

    MaterialRef paintMaterial;
    std::string id = "_BaseColor";  ///< The colour property that the paint sets.
    std::vector<InstanceMaterial> instanceMaterials;

    /// Without a material the painter logs and disables itself.
    void UpdatePaint(Color color);
    /// The colour of the shared material: what the body looked like before any paint.
    Color StockColor() const;
};

/// The customizer's manager of the body paint. A colour of (1, 1, 1, 0) means "none chosen": the stock colours show.
class QVX_VehicleUpgrade_PaintManager : public QVX_UpgradeComponent {
public:
    std::vector<Ref<QVX_VehicleUpgrade_Paint>> paints;
    Color color = kWhite;
    /// The stock colour of each painter, in the order of `paints`.
    std::vector<Color> defaultColors;

    /// Every painter below the manager, inactive ones too.
    void GetAllPainters();

    using QVX_UpgradeComponent::Initialize;
    void Initialize();
    /// Paints the body, and the shown spoiler with it, and saves the colour.
    void Paint(Color newColor);
    void PaintWithoutSave(Color newColor);
    /// The stock colours back on the body; not recorded, not saved.
    void Restore();

private:
    void Apply(Color newColor);
};

}  // namespace slipline
