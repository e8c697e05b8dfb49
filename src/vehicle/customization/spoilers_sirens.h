#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "vehicle/customization/upgrade_component.h"

namespace slipline {

class MeshRenderer;

/// A spoiler that the spoiler manager shows or hides, painted in the body's colour on one material slot.
class QVX_VehicleUpgrade_Spoiler : public QVX_Component {
public:
    Ref<MeshRenderer> bodyRenderer;
    int index = -1;                 ///< The material slot to paint; -1 never painted.
    std::string id = "_BaseColor";  ///< The colour property that the paint sets.

    void UpdatePaint(Color color);
    /// Editor set-up: the first renderer below it.
    void SetDefaults();
};

/// Marks a siren that the siren manager shows or hides.
class QVX_VehicleUpgrade_Siren : public QVX_Component {};

/// Shows at most one of a list of parts; what the spoiler and the siren managers share. An index outside the list
/// shows nothing and selects nothing.
template <class Part>
class QVX_PartChoice {
public:
    static void Gather(Object& below, std::vector<Ref<Part>>& parts);
    static void ShowAll(const std::vector<Ref<Part>>& parts, bool shown);
    /// Hides all, then shows the chosen one; answers the index that holds, -1 when none.
    static int Select(const std::vector<Ref<Part>>& parts, int index);
};

/// The customizer's manager of the spoilers: one shown at a time, painted like the body.
class QVX_VehicleUpgrade_SpoilerManager : public QVX_UpgradeComponent {
public:
    std::vector<Ref<QVX_VehicleUpgrade_Spoiler>> spoilers;
    int spoilerIndex = -1;
    bool paintSpoilers = true;  ///< Kept for the editor; the shown spoiler is always painted.

    void GetAllSpoilers();
    using QVX_UpgradeComponent::Initialize;
    void Initialize();
    /// Shows that spoiler (-1 none), painted with the loadout's paint, and saves the choice.
    void Upgrade(int index);
    void UpgradeWithoutSave(int index);
    void Paint(Color color);
    void Restore();
    void DisableAll();
    void EnableAll();

private:
    void Show(int index);
};

/// The customizer's manager of the sirens: one shown at a time.
class QVX_VehicleUpgrade_SirenManager : public QVX_UpgradeComponent {
public:
    std::vector<Ref<QVX_VehicleUpgrade_Siren>> sirens;
    int sirenIndex = -1;

    void GetAllSirens();
    using QVX_UpgradeComponent::Initialize;
    void Initialize();
    void Upgrade(int index);
    void UpgradeWithoutSave(int index);
    void Restore();
    void DisableAll();
    void EnableAll();
};

}  // namespace slipline
