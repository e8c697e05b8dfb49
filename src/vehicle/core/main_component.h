#pragma once

#include <optional>
#include <vector>

#include "vehicle/core/component.h"

namespace slipline {

class Rigidbody;
class QVX_Engine;
class QVX_Clutch;
class QVX_Gearbox;
class QVX_Differential;
class QVX_Axles;
class QVX_Axle;
class QVX_Input;
class QVX_AeroDynamics;
class QVX_Audio;
class QVX_Stability;
class QVX_Damage;
class QVX_OtherAddons;
class QVX_WheelCollider;
class QVX_Lights;
class QVX_Particles;
class QVX_Lod;
class QVX_Customizer;

/// Base of the vehicle root: finds and keeps every part of the vehicle, tells the front axle from the rear one, and
/// runs the one pass that initialises all parts when the vehicle is created.
///
/// Single parts are looked up on the root's direct children and kept; a part elsewhere below the root claims its slot
/// itself when it registers.
class QVX_MainComponent : public Component {
public:
    QVX_CarController* CarController();
    void SetCarController(QVX_CarController* carController);
    /// The root's body.
    Rigidbody* Rigid();

    QVX_Engine* Engine();
    QVX_Clutch* Clutch();
    QVX_Gearbox* Gearbox();
    /// The first differential.
    QVX_Differential* Differential();
    QVX_Axles* AxleManager();
    QVX_Input* Inputs();
    QVX_AeroDynamics* AeroDynamics();
    QVX_Audio* Audio();
    QVX_Stability* Stability();
    QVX_Damage* Damage();
    QVX_OtherAddons* OtherAddonsManager();
    QVX_Lights* Lights();
    QVX_Particles* Particles();
    QVX_Lod* LOD();
    QVX_Customizer* Customizer();

    /// Fill the slot of a part's kind.
    void Claim(QVX_Engine& engine);
    void Claim(QVX_Clutch& clutch);
    void Claim(QVX_Gearbox& gearbox);
    void Claim(QVX_Differential& differential);
    void Claim(QVX_Axles& axles);
    void Claim(QVX_Input& inputs);
    void Claim(QVX_AeroDynamics& aero);
    void Claim(QVX_Audio& audio);
    void Claim(QVX_Stability& stability);
    void Claim(QVX_Damage& damage);
    void Claim(QVX_OtherAddons& otherAddons);
    void Claim(QVX_Lights& lights);
    void Claim(QVX_Particles& particles);
    void Claim(QVX_Lod& lod);
    void Claim(QVX_Customizer& customizer);

    /// Every differential below the root, inactive ones too; looked up once.
    const std::vector<Ref<QVX_Differential>>& Differentials();
    void SetDifferentials(std::vector<Ref<QVX_Differential>> differentials) {
        differentials_ = std::move(differentials);
    }
    /// Every wheel part below the root, inactive ones too; looked up again while there is none.
    const std::vector<Ref<QVX_WheelCollider>>& AllWheelColliders();
    void SetAllWheelColliders(std::vector<Ref<QVX_WheelCollider>> wheels) { allWheelColliders_ = std::move(wheels); }

    /// Of at least two axles, the one whose left wheel sits furthest forward, and furthest back. Null otherwise.
    QVX_Axle* FrontAxle();
    QVX_Axle* RearAxle();
    /// The container's axles with that flag, in order; rebuilt on every read.
    const std::vector<Ref<QVX_Axle>>& PoweredAxles();
    const std::vector<Ref<QVX_Axle>>& BrakedAxles();
    const std::vector<Ref<QVX_Axle>>& SteeredAxles();
    const std::vector<Ref<QVX_Axle>>& HandbrakedAxles();
    /// Differentials that are present, active and enabled, and connected to an axle.
    int ActiveDifferentials();
    /// World position of the child "_CenterPosition", made at the centre of what is drawn of the vehicle.
    Vec3 CenterPosition();

    QVX_Settings* QVXSettings() { return settings_.Settings(); }

    /// Registers and initialises every part below the root, inactive ones too. The root's creation hook.
    void GetAllComponents();
    /// Puts the root's public state back to rest.
    virtual void ResetVehicle() = 0;

    /// Every part below the root, as the initialisation pass found them.
    std::vector<Ref<QVX_Component>> components;
    /// Every customization manager below the root.
    std::vector<Ref<QVX_Component>> upgradeComponents;

protected:
    void OnCreate() override { GetAllComponents(); }

private:
    enum class AxleEnd { Front, Rear };
    QVX_Axle* FindAxleEnd(AxleEnd end, Ref<QVX_Axle>& cache);
    const std::vector<Ref<QVX_Axle>>& AxlesWith(bool QVX_Axle::*flag, std::vector<Ref<QVX_Axle>>& list);

    QVX_SettingsCache settings_;
    Ref<QVX_CarController> carController_;
    Ref<Rigidbody> rigid_;
    Ref<QVX_Input> inputs_;
    Ref<QVX_Engine> engine_;
    Ref<QVX_Clutch> clutch_;
    Ref<QVX_Gearbox> gearbox_;
    Ref<QVX_Differential> differential_;
    std::optional<std::vector<Ref<QVX_Differential>>> differentials_;
    Ref<QVX_Axles> axles_;
    Ref<QVX_Axle> axleFront_;
    Ref<QVX_Axle> axleRear_;
    std::vector<Ref<QVX_Axle>> poweredAxles_;
    std::vector<Ref<QVX_Axle>> brakedAxles_;
    std::vector<Ref<QVX_Axle>> steeredAxles_;
    std::vector<Ref<QVX_Axle>> handbrakedAxles_;
    Ref<QVX_AeroDynamics> aero_;
    Ref<QVX_Audio> audio_;
    Ref<QVX_Stability> stability_;
    Ref<QVX_Damage> damage_;
    Ref<QVX_OtherAddons> otherAddons_;
    Ref<QVX_Lights> lights_;
    Ref<QVX_Particles> particles_;
    Ref<QVX_Lod> lod_;
    Ref<QVX_Customizer> customizer_;
    std::vector<Ref<QVX_WheelCollider>> allWheelColliders_;
    Ref<Object> centerPosition_;
};

}  // namespace slipline
