/*
 * Turns four upgrade levels into engine torque, brake torque, traction help and final drive ratio.
 * The base class fixes the sequence: check that the target exists, capture its stock value, then
 * write a value computed from stock, level and efficiency; each part fills in those steps. As the
 * result starts from stock and not from the current value, applying a level twice changes nothing
 * more. The manager finds or creates the parts, feeds them levels from the loadout or a caller,
 * and has single-step upgrades recorded.
 */
#include "vehicle/customization/upgrades.h"

#include <algorithm>

#include "vehicle/core/car_controller.h"
#include "vehicle/customization/loadout.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/handling/stability.h"

namespace slipline {
namespace {

/// The shortest final drive that the speed upgrade reaches with the largest efficiency, as a share of stock.
constexpr float kShortestRatio = 0.6f;

// A stock value of 0 also counts as uncaptured, so it is read again at the next capture.
bool Uncaptured(float stock) { return stock <= 0; }

}  // namespace

// Level parts

void QVX_VehicleUpgrade_Level::UpdateStats() {
    if (!HasTarget()) return GiveUp();
    // Capture has to come before Apply, which overwrites the very field that Capture reads. With a
    // stock of 400, efficiency 1.2 and level 3, Apply writes 400 + 80 × 0.6 = 448.
    Capture();
    Apply();
}

void QVX_VehicleUpgrade_Level::Restore() {
    if (!HasTarget()) return;
    // Zeroed before the stock goes back, because the default PutBackStock is Apply, which then
    // works at level 0. The capture in between covers a part that was never applied and would
    // otherwise write its initial -1.
    LevelField() = 0;
    Capture();
    PutBackStock();
}

void QVX_VehicleUpgrade_Level::OnFrame() {
    if (WatchesTarget() && !HasTarget()) GiveUp();
}

void QVX_VehicleUpgrade_Level::GiveUp() {
    Log::Error("{}", MissingTarget());
    SetEnabled(false);
}

// Capture and Apply dereference the controller and the engine unchecked, so they may run only
// after this answers true.
bool QVX_VehicleUpgrade_Engine::HasTarget() {
    QVX_CarController* const vehicle = CarController();
    return vehicle && vehicle->Engine();
}

void QVX_VehicleUpgrade_Engine::Capture() {
    if (Uncaptured(defEngine)) defEngine = CarController()->Engine()->maximumTorqueAsNM;
}

void QVX_VehicleUpgrade_Engine::Apply() { CarController()->Engine()->maximumTorqueAsNM = Raised(defEngine); }

std::string_view QVX_VehicleUpgrade_Engine::MissingTarget() const {
    return "Engine couldn't found in the vehicle. QVX_VehicleUpgrade_Engine needs it to upgrade the engine level";
}

bool QVX_VehicleUpgrade_Brake::HasTarget() {
    QVX_CarController* const vehicle = CarController();
    QVX_Axles* const axles = vehicle ? vehicle->AxleManager() : nullptr;
    // An empty list counts as no target, since Capture takes the list's first element.
    return axles && !axles->Axles().empty();
}

void QVX_VehicleUpgrade_Brake::Capture() {
    QVX_CarController& vehicle = *CarController();
    for (const Ref<QVX_Axle>& axle : vehicle.AxleManager()->Axles()) {
        // An axle already listed is not read again: its torque may be a raised one by now. An axle
        // that appears later is added at the next capture.
        const bool known = std::ranges::any_of(axleStocks, [&](const auto& entry) { return entry.first == axle; });
        if (axle && !known) axleStocks.emplace_back(axle, axle->maxBrakeTorque);
    }
    if (Uncaptured(defBrake)) {
        const QVX_Axle* const front = vehicle.FrontAxle();
        const QVX_Axle* const first = vehicle.AxleManager()->Axles().front();
        // Reads the recorded stocks rather than the axles, so the loop above must run first. Apply
        // works from the list and doesn't use this value.
        defBrake = front ? StockOf(*front) : first ? StockOf(*first) : -1;
    }
}

float QVX_VehicleUpgrade_Brake::StockOf(const QVX_Axle& axle) const {
    for (const auto& [owner, value] : axleStocks) {
        if (owner == &axle) return value;
    }
    return axle.maxBrakeTorque;
}

void QVX_VehicleUpgrade_Brake::Apply() {
    for (const Ref<QVX_Axle>& axle : CarController()->AxleManager()->Axles()) {
        // Each axle scales from its own stock: 3000 and 2000 at the top level with efficiency 1.2
        // become 3600 and 2400, still 3 to 2.
        if (axle) axle->maxBrakeTorque = Raised(StockOf(*axle));
    }
}

void QVX_VehicleUpgrade_Brake::PutBackStock() {
    QVX_CarController& vehicle = *CarController();
    for (QVX_Axle* const axle : {vehicle.FrontAxle(), vehicle.RearAxle()}) {
        if (axle) axle->maxBrakeTorque = StockOf(*axle);
    }
}

std::string_view QVX_VehicleUpgrade_Brake::MissingTarget() const {
    return "Axles couldn't found in your vehicle. QVX_VehicleUpgrade_Brake needs it to upgrade the brake level.";
}

bool QVX_VehicleUpgrade_Handling::HasTarget() {
    QVX_CarController* const vehicle = CarController();
    return vehicle && vehicle->Stability();
}

void QVX_VehicleUpgrade_Handling::Capture() {
    if (Uncaptured(defHandling)) defHandling = CarController()->Stability()->tractionHelperStrength;
}

void QVX_VehicleUpgrade_Handling::Apply() {
    // The gain is a share of stock, so a stock strength of 0 stays 0 at every level.
    CarController()->Stability()->tractionHelperStrength = Raised(defHandling);
}

std::string_view QVX_VehicleUpgrade_Handling::MissingTarget() const {
    return "Stability component couldn't found in the vehicle. QVX_VehicleUpgrade_Handling needs it to upgrade "
           "handling.";
}

bool QVX_VehicleUpgrade_Speed::HasTarget() {
    QVX_CarController* const vehicle = CarController();
    return vehicle && vehicle->Differential();
}

void QVX_VehicleUpgrade_Speed::Capture() {
    QVX_CarController& vehicle = *CarController();
    for (const Ref<QVX_Differential>& differential : vehicle.Differentials()) {
        const bool known =
            std::ranges::any_of(differentialStocks, [&](const auto& entry) { return entry.first == differential; });
        if (differential && !known) differentialStocks.emplace_back(differential, differential->finalDriveRatio);
    }
    if (Uncaptured(defRatio)) defRatio = vehicle.Differential()->finalDriveRatio;
}

float QVX_VehicleUpgrade_Speed::Shortened(float stockRatio) const {
    // Efficiency 1 or less gives 0 and leaves the ratio at stock; 2 or more gives 1, the full
    // shortening. For a stock ratio of 4 and efficiency 1.2, e is 0.2 and the target 3.68; level 2
    // goes 0.4 of the way there, to 3.872.
    const float e = Clamp01(efficiency - 1);
    const float target = stockRatio + (kShortestRatio * stockRatio - stockRatio) * e;
    return stockRatio + (target - stockRatio) * Progress();
}

void QVX_VehicleUpgrade_Speed::Apply() {
    QVX_Differential* const first = CarController()->Differential();
    bool firstDone = false;
    for (const auto& [differential, value] : differentialStocks) {
        if (!differential) continue;
        differential->finalDriveRatio = Shortened(differential == first ? defRatio : value);
        firstDone |= differential == first;
    }
    // Covers a main differential that has no entry in the list, so it is still changed, from
    // defRatio.
    if (!firstDone) first->finalDriveRatio = Shortened(defRatio);
}

std::string_view QVX_VehicleUpgrade_Speed::MissingTarget() const {
    return "Differential couldn't found in the vehicle. QVX_VehicleUpgrade_Speed needs it to upgrade the speed level";
}

// Manager

template <class Part>
Part& QVX_VehicleUpgrade_UpgradeManager::LevelPart(Ref<Part>& cache, std::string_view name) {
    // The name serves only for a new child; an existing part is found by its type. Since a missing
    // part is created, the accessors have no null case, and even asking for a level can add a
    // child.
    if (!cache) cache = object.GetInChildren<Part>(Inactive::Include);
    if (!cache) cache = object.AddChild(std::string(name)).template Add<Part>();
    return *cache;
}

QVX_VehicleUpgrade_Engine& QVX_VehicleUpgrade_UpgradeManager::Engine() { return LevelPart(engine, "Engine"); }
QVX_VehicleUpgrade_Brake& QVX_VehicleUpgrade_UpgradeManager::Brake() { return LevelPart(brake, "Brake"); }
QVX_VehicleUpgrade_Handling& QVX_VehicleUpgrade_UpgradeManager::Handling() { return LevelPart(handling, "Handling"); }
QVX_VehicleUpgrade_Speed& QVX_VehicleUpgrade_UpgradeManager::Speed() { return LevelPart(speed, "Speed"); }

void QVX_VehicleUpgrade_UpgradeManager::Initialize() {
    const QVX_CustomizationLoadout* const loadout = Loadout();
    if (!loadout) return;
    const std::pair<QVX_VehicleUpgrade_Level*, int> paths[] = {{&Engine(), loadout->engineLevel},
                                                               {&Brake(), loadout->brakeLevel},
                                                               {&Handling(), loadout->handlingLevel},
                                                               {&Speed(), loadout->speedLevel}};
    for (const auto& [part, saved] : paths) {
        // The level goes in first, because Initialize applies whatever level the part holds at
        // that moment.
        part->SetLevel(saved);
        part->Initialize();
    }
}

void QVX_VehicleUpgrade_UpgradeManager::Upgrade(QVX_VehicleUpgrade_Level& part) {
    if (part.Level() >= QVX_VehicleUpgrade_Level::kTopLevel) return;
    part.SetLevel(part.Level() + 1);
    part.UpdateStats();
    // Last, so that the loadout takes the raised level and not the previous one.
    RefreshAndSave();
}

void QVX_VehicleUpgrade_UpgradeManager::UpgradeWithoutSave(QVX_VehicleUpgrade_Level& part, int value) {
    // SetLevel would ignore such a value too, but returning here also skips reapplying the old
    // level. A negative value passes and has the effect of level 0.
    if (value > QVX_VehicleUpgrade_Level::kTopLevel) return;
    part.SetLevel(value);
    part.UpdateStats();
}

void QVX_VehicleUpgrade_UpgradeManager::Restore() {
    for (QVX_VehicleUpgrade_Level* const part :
         std::initializer_list<QVX_VehicleUpgrade_Level*>{&Engine(), &Brake(), &Handling(), &Speed()}) {
        part->Restore();
    }
}

}  // namespace slipline
