#pragma once

#include <array>
#include <vector>

#include "platform/render/material.h"
#include "vehicle/customization/upgrade_component.h"

namespace slipline {

class DecalProjector;

/// One decal slot of a vehicle: the projector below it shows the slot's material.
class QVX_VehicleUpgrade_Decal : public QVX_Component {
public:
    Ref<DecalProjector> decalRenderer;

    void SetDecal(const MaterialRef& material);
    /// Editor set-up of the projector; see QVX_SetDecalDefaults.
    void SetDefaults();
};

/// The projector under a vehicle that casts its neon glow.
class QVX_VehicleUpgrade_Neon : public QVX_Component {
public:
    Ref<DecalProjector> neonRenderer;

    void SetNeonMaterial(const MaterialRef& material);
    void SetDefaults();
};

/// The customizer's manager of the four decal slots: front 0, back 1, left 2, right 3. Each slot shows one of
/// `decals`, or nothing.
class QVX_VehicleUpgrade_DecalManager : public QVX_UpgradeComponent {
public:
    enum Location : int { kFront = 0, kBack = 1, kLeft = 2, kRight = 3 };

    Ref<QVX_VehicleUpgrade_Decal> decalFront, decalBack, decalLeft, decalRight;
    int index_decalFront = -1;  ///< Into `decals`; -1 none.
    int index_decalBack = -1;
    int index_decalLeft = -1;
    int index_decalRight = -1;
    std::vector<MaterialRef> decals;
    MaterialRef decal_Null;  ///< What an empty slot shows.

    using QVX_UpgradeComponent::Initialize;
    void Initialize();
    /// Shows the material in that slot and saves its index; a material that is not in `decals` shows, but is saved
    /// as none. Another location saves the loadout unchanged.
    void Upgrade(int location, const MaterialRef& material);
    void UpgradeWithoutSave(int location, const MaterialRef& material);
    /// The position of the material in `decals`, the last of equals; -1 when it is not there.
    int FindMaterialIndex(const MaterialRef& material) const;
    /// Every slot empty and hidden; not recorded, not saved.
    void Restore();
    void DisableAll();
    void EnableAll();

private:
    struct Slot {
        Ref<QVX_VehicleUpgrade_Decal>& decal;
        int& index;
    };
    std::array<Slot, 4> Slots();
    static void Show(QVX_VehicleUpgrade_Decal* decal, bool shown);
    void Fill(const MaterialRef& material, bool shown);
};

/// The customizer's manager of the neon under the car: one of `neons`, or none.
class QVX_VehicleUpgrade_NeonManager : public QVX_UpgradeComponent {
public:
    int index = -1;  ///< Into `neons`; -1 none.
    std::vector<MaterialRef> neons;
    MaterialRef neon_Null;  ///< An unlit neon.

    /// The neon part below the manager, inactive too; else a new, hidden child "Neon" made for it.
    QVX_VehicleUpgrade_Neon& Neon();

    using QVX_UpgradeComponent::Initialize;
    void Initialize();
    void Upgrade(const MaterialRef& material);
    /// The same, neither recorded nor saved: what remote copies use.
    void UpgradeWithoutSave(const MaterialRef& material);
    int FindMaterialIndex(const MaterialRef& material) const;
    void Restore();
    void DisableAll();
    void EnableAll();

private:
    void Light(const MaterialRef& material, bool shown);

    Ref<QVX_VehicleUpgrade_Neon> neon_;
};

/// The set-up that a decal slot's or the neon's projector gets in the editor: the hierarchy's scale, no pivot offset,
/// drawn to 500 m, and a material of the settings asset unless it has one of its own that is not a "Default" one.
struct QVX_SetDecalDefaults {
    static constexpr float kDrawDistance = 500;
    static void Apply(DecalProjector& projector, const MaterialRef& fallback);
};

}  // namespace slipline
