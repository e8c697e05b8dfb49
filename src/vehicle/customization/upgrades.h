#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "vehicle/customization/upgrade_component.h"

namespace slipline {

class QVX_Axle;
class QVX_Differential;

/// One upgrade path of a vehicle, in six levels from 0 (stock) to 5. It captures the stock value of its target once,
/// the first time it is applied, and from then on sets the target from stock, level and efficiency: at the top level
/// the target is `efficiency` times stock.
class QVX_VehicleUpgrade_Level : public QVX_Component {
public:
    static constexpr int kTopLevel = 5;

    float efficiency = 1.2f;

    /// 0 to 5; a negative level applies as stock.
    int Level() const { return const_cast<QVX_VehicleUpgrade_Level&>(*this).LevelField(); }
    /// The target's stock value; 0 or less until it is captured.
    float Stock() const { return const_cast<QVX_VehicleUpgrade_Level&>(*this).StockField(); }
    /// Ignores levels above the top one.
    void SetLevel(int value) {
        if (value <= kTopLevel) LevelField() = value;
    }

    using QVX_Component::Initialize;
    void Initialize() { UpdateStats(); }
    /// Sets the target for the current level; without a target the part logs and disables itself.
    void UpdateStats();
    /// Level 0 and the stock value back on the target.
    void Restore();

protected:
    void OnFrame() override;

    /// The part's own level and stock fields.
    virtual int& LevelField() = 0;
    virtual float& StockField() = 0;

    /// The share of the way from stock to the top level.
    float Progress() const { return Clamp01(static_cast<float>(Level()) / kTopLevel); }
    float Raised(float stockValue) const { return stockValue + (stockValue * efficiency - stockValue) * Progress(); }

    virtual bool HasTarget() = 0;
    /// Takes the stock value(s) when they are not captured yet.
    virtual void Capture() = 0;
    virtual void Apply() = 0;
    virtual void PutBackStock() { Apply(); }
    virtual std::string_view MissingTarget() const = 0;
    /// The engine and handling parts also look for their target every frame.
    virtual bool WatchesTarget() const { return false; }

private:
    void GiveUp();
};

/// Raises the engine's peak torque: each level adds a fifth of the way to `efficiency` times stock.
class QVX_VehicleUpgrade_Engine : public QVX_VehicleUpgrade_Level {
public:
    int engineLevel = 0;
    float defEngine = -1;  ///< 0 or less until captured.

    int EngineLevel() const { return engineLevel; }
    void SetEngineLevel(int value) { SetLevel(value); }

protected:
    int& LevelField() override { return engineLevel; }
    float& StockField() override { return defEngine; }
    bool HasTarget() override;
    void Capture() override;
    void Apply() override;
    std::string_view MissingTarget() const override;
    bool WatchesTarget() const override { return true; }
};

/// Raises the brake torque of every axle, each from its own stock value, so that the balance of the brakes stays.
class QVX_VehicleUpgrade_Brake : public QVX_VehicleUpgrade_Level {
public:
    /// The stock brake torque of each axle, N·m; `defBrake` is the front axle's.
    std::vector<std::pair<Ref<QVX_Axle>, float>> axleStocks;

    int brakeLevel = 0;
    float defBrake = -1;  ///< 0 or less until captured.

    int BrakeLevel() const { return brakeLevel; }
    void SetBrakeLevel(int value) { SetLevel(value); }

protected:
    int& LevelField() override { return brakeLevel; }
    float& StockField() override { return defBrake; }
    bool HasTarget() override;
    void Capture() override;
    void Apply() override;
    void PutBackStock() override;
    std::string_view MissingTarget() const override;

private:
    float StockOf(const QVX_Axle& axle) const;
};

/// Raises the stability part's traction helper.
class QVX_VehicleUpgrade_Handling : public QVX_VehicleUpgrade_Level {
public:
    int handlingLevel = 0;
    float defHandling = -1;  ///< 0 or less until captured.

    int HandlingLevel() const { return handlingLevel; }
    void SetHandlingLevel(int value) { SetLevel(value); }

protected:
    int& LevelField() override { return handlingLevel; }
    float& StockField() override { return defHandling; }
    bool HasTarget() override;
    void Capture() override;
    void Apply() override;
    std::string_view MissingTarget() const override;
    bool WatchesTarget() const override { return true; }
};

/// Shortens the final drive for a higher top speed: at the top level the ratio is (1 - 0.4 × (efficiency - 1)) times
/// stock, and never below 0.6 times stock. Every differential of the vehicle changes alike, so that the axles of an
/// all-wheel-drive car keep turning together.
class QVX_VehicleUpgrade_Speed : public QVX_VehicleUpgrade_Level {
public:
    /// The stock final drive of each differential; `defRatio` is the first one's.
    std::vector<std::pair<Ref<QVX_Differential>, float>> differentialStocks;

    int speedLevel = 0;
    float defRatio = -1;  ///< 0 or less until captured.

    int SpeedLevel() const { return speedLevel; }
    void SetSpeedLevel(int value) { SetLevel(value); }

protected:
    int& LevelField() override { return speedLevel; }
    float& StockField() override { return defRatio; }
    bool HasTarget() override;
    void Capture() override;
    void Apply() override;
    std::string_view MissingTarget() const override;

private:
    float Shortened(float stockRatio) const;
};

/// The customizer's manager of the four upgrade paths. Levels rise one at a time through the saving operations; remote
/// copies set them directly.
class QVX_VehicleUpgrade_UpgradeManager : public QVX_UpgradeComponent {
public:
    // The cached level parts; the accessors below fill them.
    Ref<QVX_VehicleUpgrade_Engine> engine;
    Ref<QVX_VehicleUpgrade_Brake> brake;
    Ref<QVX_VehicleUpgrade_Handling> handling;
    Ref<QVX_VehicleUpgrade_Speed> speed;

    // The level parts: the first below the manager, inactive ones too, else a new child made for it.
    QVX_VehicleUpgrade_Engine& Engine();
    QVX_VehicleUpgrade_Brake& Brake();
    QVX_VehicleUpgrade_Handling& Handling();
    QVX_VehicleUpgrade_Speed& Speed();

    int EngineLevel() { return Engine().Level(); }
    int HandlingLevel() { return Handling().Level(); }
    int BrakeLevel() { return Brake().Level(); }
    int SpeedLevel() { return Speed().Level(); }

    using QVX_UpgradeComponent::Initialize;
    /// Takes the loadout's levels (one above the top is ignored) and applies them.
    void Initialize();

    /// One level up and saved; nothing at the top level.
    void UpgradeEngine() { Upgrade(Engine()); }
    void UpgradeBrake() { Upgrade(Brake()); }
    void UpgradeHandling() { Upgrade(Handling()); }
    void UpgradeSpeed() { Upgrade(Speed()); }

    /// Straight to a level, neither recorded nor saved; a level above the top does nothing.
    void UpgradeEngineWithoutSave(int value) { UpgradeWithoutSave(Engine(), value); }
    void UpgradeBrakeWithoutSave(int value) { UpgradeWithoutSave(Brake(), value); }
    void UpgradeHandlingWithoutSave(int value) { UpgradeWithoutSave(Handling(), value); }
    void UpgradeSpeedWithoutSave(int value) { UpgradeWithoutSave(Speed(), value); }

    /// Every path back to stock; not recorded, not saved.
    void Restore();

private:
    template <class Part>
    Part& LevelPart(Ref<Part>& cache, std::string_view name);
    void Upgrade(QVX_VehicleUpgrade_Level& part);
    static void UpgradeWithoutSave(QVX_VehicleUpgrade_Level& part, int value);
};

}  // namespace slipline
