#pragma once

#include <memory>
#include <string>

#include "platform/net/view_stream.h"
#include "vehicle/core/component.h"
#include "vehicle/customization/loadout.h"

namespace slipline {

class NetworkView;
class QVX_VehicleUpgrade_PaintManager;
class QVX_VehicleUpgrade_WheelManager;
class QVX_VehicleUpgrade_UpgradeManager;
class QVX_VehicleUpgrade_SpoilerManager;
class QVX_VehicleUpgrade_SirenManager;
class QVX_VehicleUpgrade_CustomizationManager;
class QVX_VehicleUpgrade_DecalManager;
class QVX_VehicleUpgrade_NeonManager;

/// The one customization part of a vehicle. It owns the vehicle's loadout, loads it from and saves it to the saved
/// settings as JSON under `saveFileName`, hands it to the managers below it (paint, wheels, upgrades, spoiler, siren,
/// setup, decals, neon) that show it on the car, and streams part of it to the other players of a room.
///
/// A remote copy (a network view that is not the local player's) never reads or writes the store: it hides its
/// spoilers, sirens, decals and neon, and for two seconds after the first packet since it was enabled it shows the
/// owner's neon, upgrade levels, lamp and smoke colours, cambers and ride heights.
class QVX_Customizer : public QVX_SinglePart<QVX_Customizer>, public StreamObserved {
public:
    /// When Initialize runs.
    enum class InitializeMethod {
        AtCreation = 0,
        AtEnable = 1,
        AtStart = 2,
        DelayedAfterStart = 3,
        DelayedAfterEnable = 4
    };

    /// Key of the loadout in the saved settings; vehicles that share it share their loadout.
    std::string saveFileName;
    bool autoLoadLoadout = true;  ///< Initialize loads the saved loadout first.
    bool autoSave = true;         ///< Every change through a manager's saving operation is stored at once.
    InitializeMethod initializeMethod = InitializeMethod::DelayedAfterEnable;
    std::shared_ptr<QVX_CustomizationLoadout> loadout = std::make_shared<QVX_CustomizationLoadout>();
    /// s left of a remote copy's re-apply window; -1 while no packet came since the part was last enabled.
    float timeout = -1;

    /// Seconds after enabling or starting that the delayed methods wait.
    static constexpr float kInitializeDelay = 0.02f;
    /// s that a remote copy re-applies what it was sent.
    static constexpr float kReapplyWindow = 2;

    using QVX_Component::Initialize;
    /// Loads the loadout and has every manager apply it; on a remote copy, hides the optional parts instead.
    void Initialize();

    /// The current loadout, made when there is none.
    QVX_CustomizationLoadout& GetLoadout();
    void Load();
    void Save();
    /// Forgets the saved loadout and puts every manager back to stock.
    void Delete();
    void HideAll();
    void ShowAll();
    void Reload() override {}

    /// The vehicle's network view is someone else's.
    bool IsRemoteCopy();

    // The managers: the first of each kind below this part, inactive ones too; null when the vehicle has none.
    QVX_VehicleUpgrade_PaintManager* PaintManager();
    QVX_VehicleUpgrade_WheelManager* WheelManager();
    QVX_VehicleUpgrade_UpgradeManager* UpgradeManager();
    QVX_VehicleUpgrade_SpoilerManager* SpoilerManager();
    QVX_VehicleUpgrade_SirenManager* SirenManager();
    QVX_VehicleUpgrade_CustomizationManager* CustomizationManager();
    QVX_VehicleUpgrade_DecalManager* DecalManager();
    QVX_VehicleUpgrade_NeonManager* NeonManager();

    /// The owner writes neon, levels and setup; a copy reads them. A packet that is short, of another type or holds an
    /// impossible value changes nothing; -1 marks what the owner's car lacks and is not taken.
    void OnAurexSerializeView(ViewStream& stream, const MessageInfo& info);
    void OnSerializeView(ViewStream& stream, const MessageInfo& info) override { OnAurexSerializeView(stream, info); }

    /// After the other components of the vehicle.
    int ExecutionOrder() const override { return 10; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    struct Packet;
    Routine Delayed();
    void Write(ViewStream& stream);
    void Read(ViewStream& stream);
    void Reapply();
    NetworkView* View();

    Ref<QVX_VehicleUpgrade_PaintManager> paintManager_;
    Ref<QVX_VehicleUpgrade_WheelManager> wheelManager_;
    Ref<QVX_VehicleUpgrade_UpgradeManager> upgradeManager_;
    Ref<QVX_VehicleUpgrade_SpoilerManager> spoilerManager_;
    Ref<QVX_VehicleUpgrade_SirenManager> sirenManager_;
    Ref<QVX_VehicleUpgrade_CustomizationManager> customizationManager_;
    Ref<QVX_VehicleUpgrade_DecalManager> decalManager_;
    Ref<QVX_VehicleUpgrade_NeonManager> neonManager_;
    Ref<NetworkView> view_;
    bool setupReceived_ = false;  ///< A packet since the last enabling carried the owner's setup.
};

}  // namespace slipline
