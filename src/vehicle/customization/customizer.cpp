/*
 * Moves a vehicle's customization between the saved settings, the managers that show it and the
 * network. On the local player's car Initialize loads the loadout if told to and then runs the
 * managers, whose current state Write sends. On a remote copy Read merges packets into the
 * loadout, and OnFrame calls Reapply until the window in `timeout` runs out. Enabling, reading and
 * the frame step share that field: -1 waits for a packet, a positive value counts down, and 0
 * stays closed until the part is enabled again.
 */
#include "vehicle/customization/customizer.h"

#include <array>
#include <cmath>

#include "platform/net/network_view.h"
#include "platform/storage/prefs.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/customization/managers.h"

namespace slipline {
namespace {

/// What a stream value is when the owner's car lacks the part that it stands for.
constexpr std::int32_t kAbsent = -1;
// A single -1 is a legal camber, so only a setup in which all ten values are -1 counts as absent.
constexpr float kAbsentValue = -1;

template <class T>
T* Manager(Object& below, Ref<T>& cache) {
    if (!cache) cache = below.GetInChildren<T>(Inactive::Include);
    return cache;
}

}  // namespace

/// One customization packet, in stream order: neon, the four levels (engine, handling, brake, speed), then headlight
/// and smoke colours without alpha, cambers and ride heights, front before rear.
struct QVX_Customizer::Packet {
    // Starts out absent, so Write only fills in what the car has; `setup` starts at zeros, which
    // are real values, so Write has to mark it absent itself.
    std::array<std::int32_t, 5> counts{kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
    std::array<float, 10> setup{};

    bool SetupAbsent() const {
        return std::ranges::all_of(setup, [](float value) { return value == kAbsentValue; });
    }
    /// What a well-behaved owner can send.
    bool Possible() const {
        // The neon index has no upper bound here, because the length of the neon list is up to the
        // manager; Reapply checks it there.
        const bool counts_ok = counts[0] >= kAbsent && std::ranges::all_of(counts.begin() + 1, counts.end(), [](int v) {
                                   return v >= kAbsent && v <= QVX_VehicleUpgrade_Level::kTopLevel;
                               });
        if (!counts_ok) return false;
        // Has to come before the colour check, which would refuse the -1 of an absent setup.
        if (SetupAbsent()) return true;
        // NaN is not below 0, so the colour check would let it through, and the cambers have no
        // other check than this one.
        if (!std::ranges::all_of(setup, [](float value) { return std::isfinite(value); })) return false;
        for (int i = 0; i < 6; ++i) {
            if (setup[i] < 0) return false;
        }
        QVX_CustomizationData ride;
        ride.suspensionDistanceFront = setup[8];
        ride.suspensionDistanceRear = setup[9];
        return QVX_CustomizationLoadout::PossibleSuspension(ride);
    }
};

// Start-up

void QVX_Customizer::OnCreate() {
    QVX_Component::OnCreate();
    if (initializeMethod == InitializeMethod::AtCreation) Initialize();
}

void QVX_Customizer::OnEnable() {
    QVX_Component::OnEnable();
    if (initializeMethod == InitializeMethod::AtEnable) Initialize();
    if (initializeMethod == InitializeMethod::DelayedAfterEnable) StartRoutine(Delayed());
    // The next good packet finds -1 and starts a new window, and Reapply leaves the setup alone
    // until a packet has brought one.
    timeout = -1;
    setupReceived_ = false;
}

void QVX_Customizer::OnStart() {
    QVX_Component::OnStart();
    if (initializeMethod == InitializeMethod::AtStart) Initialize();
    if (initializeMethod == InitializeMethod::DelayedAfterStart) StartRoutine(Delayed());
}

Routine QVX_Customizer::Delayed() {
    co_await Seconds(kInitializeDelay);
    Initialize();
}

NetworkView* QVX_Customizer::View() {
    if (!view_) {
        QVX_CarController* const vehicle = CarController();
        view_ = vehicle ? vehicle->object.Get<NetworkView>() : nullptr;
    }
    return view_;
}

// A car without a network view counts as the local player's, so it loads and saves.
bool QVX_Customizer::IsRemoteCopy() {
    const NetworkView* const view = View();
    return view && !view->IsMine();
}

void QVX_Customizer::Initialize() {
    view_ = nullptr;
    View();
    if (IsRemoteCopy()) {
        // A copy gets its customization from the stream.
        HideAll();
        return;
    }
    // The load comes before the managers run, because Load puts a new loadout in place and the
    // decal and neon managers copy their indices in Initialize. GetLoadout is called for its side
    // effect: it makes a loadout where the pointer is null.
    if (autoLoadLoadout) Load();
    GetLoadout();
    if (auto* const m = PaintManager()) m->Initialize();
    if (auto* const m = WheelManager()) m->Initialize();
    if (auto* const m = UpgradeManager()) m->Initialize();
    if (auto* const m = SpoilerManager()) m->Initialize();
    if (auto* const m = SirenManager()) m->Initialize();
    if (auto* const m = CustomizationManager()) m->Initialize();
    if (auto* const m = DecalManager()) m->Initialize();
    if (auto* const m = NeonManager()) m->Initialize();
}

// The loadout and the store

QVX_CustomizationLoadout& QVX_Customizer::GetLoadout() {
    if (!loadout) loadout = std::make_shared<QVX_CustomizationLoadout>();
    return *loadout;
}

void QVX_Customizer::Load() {
    if (IsRemoteCopy() || !Prefs::Has(saveFileName)) return;
    std::optional<QVX_CustomizationLoadout> read = QVX_CustomizationLoadout::Parse(Prefs::GetString(saveFileName));
    if (!read) {
        Log::Warning("The saved customization of {} is unreadable; it stays as it was", saveFileName);
        return;
    }
    // Replaced as a whole, not filled in place: a reference taken from GetLoadout earlier must not
    // be used after this unless another owner keeps the old loadout alive.
    loadout = std::make_shared<QVX_CustomizationLoadout>(std::move(*read));
}

void QVX_Customizer::Save() {
    if (IsRemoteCopy()) return;
    Prefs::SetString(saveFileName, GetLoadout().ToJson());
}

void QVX_Customizer::Delete() {
    if (IsRemoteCopy()) return;
    if (Prefs::Has(saveFileName)) Prefs::Delete(saveFileName);
    loadout = std::make_shared<QVX_CustomizationLoadout>();
    if (auto* const m = PaintManager()) m->Restore();
    if (auto* const m = WheelManager()) m->Restore();
    if (auto* const m = UpgradeManager()) m->Restore();
    if (auto* const m = SpoilerManager()) m->Restore();
    if (auto* const m = SirenManager()) m->Restore();
    if (auto* const m = CustomizationManager()) m->Restore();
    if (auto* const m = DecalManager()) m->Restore();
    if (auto* const m = NeonManager()) m->Restore();
}

void QVX_Customizer::HideAll() {
    if (auto* const m = SpoilerManager()) m->DisableAll();
    if (auto* const m = SirenManager()) m->DisableAll();
    if (auto* const m = DecalManager()) m->DisableAll();
    if (auto* const m = NeonManager()) m->DisableAll();
}

void QVX_Customizer::ShowAll() {
    if (auto* const m = SpoilerManager()) m->EnableAll();
    if (auto* const m = SirenManager()) m->EnableAll();
    if (auto* const m = DecalManager()) m->EnableAll();
    if (auto* const m = NeonManager()) m->EnableAll();
}

// Managers

QVX_VehicleUpgrade_PaintManager* QVX_Customizer::PaintManager() { return Manager(object, paintManager_); }
QVX_VehicleUpgrade_WheelManager* QVX_Customizer::WheelManager() { return Manager(object, wheelManager_); }
QVX_VehicleUpgrade_UpgradeManager* QVX_Customizer::UpgradeManager() { return Manager(object, upgradeManager_); }
QVX_VehicleUpgrade_SpoilerManager* QVX_Customizer::SpoilerManager() { return Manager(object, spoilerManager_); }
QVX_VehicleUpgrade_SirenManager* QVX_Customizer::SirenManager() { return Manager(object, sirenManager_); }
QVX_VehicleUpgrade_CustomizationManager* QVX_Customizer::CustomizationManager() {
    return Manager(object, customizationManager_);
}
QVX_VehicleUpgrade_DecalManager* QVX_Customizer::DecalManager() { return Manager(object, decalManager_); }
QVX_VehicleUpgrade_NeonManager* QVX_Customizer::NeonManager() { return Manager(object, neonManager_); }

// The stream

void QVX_Customizer::OnAurexSerializeView(ViewStream& stream, const MessageInfo& /*info*/) {
    if (stream.IsWriting()) {
        Write(stream);
    } else {
        Read(stream);
    }
}

void QVX_Customizer::Write(ViewStream& stream) {
    Packet packet;
    if (QVX_VehicleUpgrade_NeonManager* const neon = NeonManager()) packet.counts[0] = neon->index;
    if (QVX_VehicleUpgrade_UpgradeManager* const upgrades = UpgradeManager()) {
        packet.counts[1] = upgrades->EngineLevel();
        packet.counts[2] = upgrades->HandlingLevel();
        packet.counts[3] = upgrades->BrakeLevel();
        packet.counts[4] = upgrades->SpeedLevel();
    }
    const QVX_VehicleUpgrade_CustomizationManager* const setup = CustomizationManager();
    if (const QVX_CustomizationData* const data = setup ? setup->customizationData.get() : nullptr) {
        packet.setup = {data->headlightColor.r,      data->headlightColor.g,  data->headlightColor.b,
                        data->wheelSmokeColor.r,     data->wheelSmokeColor.g, data->wheelSmokeColor.b,
                        data->cambersFront,          data->cambersRear,       data->suspensionDistanceFront,
                        data->suspensionDistanceRear};
    } else {
        packet.setup.fill(kAbsentValue);
    }
    // Each packet has all 15 values, five whole numbers and then ten floats, and Read takes them
    // in the same order; a change to one side needs the same change on the other.
    for (const std::int32_t value : packet.counts) stream.Send(value);
    for (const float value : packet.setup) stream.Send(value);
    if (timeout == -1) timeout = kReapplyWindow;
}

void QVX_Customizer::Read(ViewStream& stream) {
    // Read whole before any of it is taken: a short, ill-typed or impossible packet leaves the copy as it was.
    Packet packet;
    for (std::int32_t& value : packet.counts) {
        if (!stream.Receive(value)) return;
    }
    for (float& value : packet.setup) {
        if (!stream.Receive(value)) return;
    }
    if (!packet.Possible()) return;

    QVX_CustomizationLoadout& held = GetLoadout();
    // Same order as `Packet::counts`. With counts {4, -1, 0, 0, 0} the neon index becomes 4, the
    // engine level keeps its value and the other three levels become 0.
    int* const counts[] = {&held.neonIndex, &held.engineLevel, &held.handlingLevel, &held.brakeLevel, &held.speedLevel};
    for (std::size_t i = 0; i < packet.counts.size(); ++i) {
        if (packet.counts[i] != kAbsent) *counts[i] = packet.counts[i];
    }
    if (!packet.SetupAbsent()) {
        if (!held.customizationData) held.customizationData = std::make_shared<QVX_CustomizationData>();
        QVX_CustomizationData& data = *held.customizationData;
        // The packet has no alpha, so the copy's own is kept, or the default of a record made just
        // now.
        data.headlightColor = {packet.setup[0], packet.setup[1], packet.setup[2], data.headlightColor.a};
        data.wheelSmokeColor = {packet.setup[3], packet.setup[4], packet.setup[5], data.wheelSmokeColor.a};
        data.cambersFront = packet.setup[6];
        data.cambersRear = packet.setup[7];
        data.suspensionDistanceFront = packet.setup[8];
        data.suspensionDistanceRear = packet.setup[9];
        setupReceived_ = true;
    }
    // Only the first good packet since enabling starts the window. Later ones inside it change the
    // loadout, and the next Reapply picks that up; once it is over they still update the loadout,
    // but Reapply no longer runs.
    if (timeout == -1) timeout = kReapplyWindow;
}

// Remote copies

void QVX_Customizer::OnFrame() {
    if (!IsRemoteCopy()) return;
    if (timeout != -1 && timeout > 0) {
        timeout -= Time::Delta();
        // Held at 0 so that the remainder can't be mistaken for the waiting mark -1, which would
        // let the next packet open a new window: 0.01 s left and a frame of 0.02 s give -0.01,
        // stored as 0.
        if (timeout < 0) {
            timeout = 0;
            return;
        }
    }
    if (timeout <= 0) return;
    Reapply();
}

void QVX_Customizer::Reapply() {
    QVX_CustomizationLoadout& held = GetLoadout();
    if (QVX_VehicleUpgrade_NeonManager* const neon = NeonManager(); neon && held.neonIndex != kAbsent) {
        // The owner's index can exceed this car's list; with 5 neons, 4 is shown and 5 is passed
        // over.
        if (held.neonIndex >= 0 && held.neonIndex < static_cast<int>(neon->neons.size())) {
            neon->UpgradeWithoutSave(neon->neons[static_cast<std::size_t>(held.neonIndex)]);
        }
    }
    if (QVX_VehicleUpgrade_UpgradeManager* const upgrades = UpgradeManager()) {
        if (held.engineLevel != kAbsent) upgrades->UpgradeEngineWithoutSave(held.engineLevel);
        if (held.handlingLevel != kAbsent) upgrades->UpgradeHandlingWithoutSave(held.handlingLevel);
        if (held.brakeLevel != kAbsent) upgrades->UpgradeBrakeWithoutSave(held.brakeLevel);
        if (held.speedLevel != kAbsent) upgrades->UpgradeSpeedWithoutSave(held.speedLevel);
    }
    QVX_VehicleUpgrade_CustomizationManager* const setup = CustomizationManager();
    // Neon and levels are applied by now even if no setup came. Without the flag a copy would push
    // the setup of its own loadout onto the car.
    if (!setup || !held.customizationData || !setupReceived_) return;
    // The copy shows what it was sent: its setup record is the one that the packets fill.
    setup->customizationData = held.customizationData;
    // Copied because the record is now shared with the manager: whatever a setter writes to it
    // can't alter the values still to be passed on.
    const QVX_CustomizationData values = *held.customizationData;
    setup->SetHeadlightsColor(values.headlightColor);
    setup->SetSmokeColor(values.wheelSmokeColor);
    setup->SetFrontCambers(values.cambersFront);
    setup->SetRearCambers(values.cambersRear);
    setup->SetFrontSuspensionsDistances(values.suspensionDistanceFront);
    setup->SetRearSuspensionsDistances(values.suspensionDistanceRear);
}

}  // namespace slipline
