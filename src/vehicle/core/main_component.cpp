/*
 * Keeps the vehicle's directory of parts. A single-part getter answers from its slot and searches
 * the root's direct children only while that slot is empty; a registering part writes the same
 * slot through Claim. The creation pass fills the slots, collects every part below the root,
 * initialises each with the vehicle and then goes over the customization managers. Axle lookups go
 * through the axle container and are worked out afresh on each call.
 */
#include "vehicle/core/main_component.h"

#include "platform/physics/rigidbody.h"
#include "vehicle/addons/other_addons.h"
#include "vehicle/audio/audio.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/get_bounds.h"
#include "vehicle/customization/customizer.h"
#include "vehicle/damage/damage.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/drivetrain/clutch.h"
#include "vehicle/drivetrain/differential.h"
#include "vehicle/drivetrain/engine.h"
#include "vehicle/drivetrain/gearbox.h"
#include "vehicle/effects/lights.h"
#include "vehicle/effects/particles.h"
#include "vehicle/effects/visuals.h"
#include "vehicle/handling/aerodynamics.h"
#include "vehicle/handling/stability.h"
#include "vehicle/input/input.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

// A filled slot is returned without a search, so a part that claimed it from deeper in the tree is
// kept. A part that is absent leaves the slot empty, and each call then walks the direct children
// again.
template <class T>
T* OnDirectChild(const Object& root, Ref<T>& cache) {
    if (!cache) cache = QVX_TryGetComponentInChildren::Get<T>(root);
    return cache;
}

template <class T>
std::vector<Ref<T>> AllBelow(Object& root) {
    const std::vector<T*> found = root.GetAllInChildren<T>(Inactive::Include);
    return {found.begin(), found.end()};
}

}  // namespace

// Looks on the root's own object only, whereas a part's CarController() also searches the objects
// above it.
QVX_CarController* QVX_MainComponent::CarController() {
    if (!carController_) carController_ = object.Get<QVX_CarController>();
    return carController_;
}

void QVX_MainComponent::SetCarController(QVX_CarController* carController) { carController_ = carController; }

Rigidbody* QVX_MainComponent::Rigid() {
    if (!rigid_) rigid_ = object.Get<Rigidbody>();
    return rigid_;
}

QVX_Engine* QVX_MainComponent::Engine() { return OnDirectChild(object, engine_); }
QVX_Clutch* QVX_MainComponent::Clutch() { return OnDirectChild(object, clutch_); }
QVX_Gearbox* QVX_MainComponent::Gearbox() { return OnDirectChild(object, gearbox_); }
QVX_Differential* QVX_MainComponent::Differential() { return OnDirectChild(object, differential_); }
QVX_Axles* QVX_MainComponent::AxleManager() { return OnDirectChild(object, axles_); }
QVX_Input* QVX_MainComponent::Inputs() { return OnDirectChild(object, inputs_); }
QVX_AeroDynamics* QVX_MainComponent::AeroDynamics() { return OnDirectChild(object, aero_); }
QVX_Audio* QVX_MainComponent::Audio() { return OnDirectChild(object, audio_); }
QVX_Stability* QVX_MainComponent::Stability() { return OnDirectChild(object, stability_); }
QVX_Damage* QVX_MainComponent::Damage() { return OnDirectChild(object, damage_); }
QVX_OtherAddons* QVX_MainComponent::OtherAddonsManager() { return OnDirectChild(object, otherAddons_); }
QVX_Lights* QVX_MainComponent::Lights() { return OnDirectChild(object, lights_); }
QVX_Particles* QVX_MainComponent::Particles() { return OnDirectChild(object, particles_); }
QVX_Lod* QVX_MainComponent::LOD() { return OnDirectChild(object, lod_); }
QVX_Customizer* QVX_MainComponent::Customizer() { return OnDirectChild(object, customizer_); }

// Each overload overwrites its slot unconditionally: when two parts of one kind register, the
// later one is what the getter returns from then on.
void QVX_MainComponent::Claim(QVX_Engine& engine) { engine_ = engine; }
void QVX_MainComponent::Claim(QVX_Clutch& clutch) { clutch_ = clutch; }
void QVX_MainComponent::Claim(QVX_Gearbox& gearbox) { gearbox_ = gearbox; }
void QVX_MainComponent::Claim(QVX_Differential& differential) { differential_ = differential; }
void QVX_MainComponent::Claim(QVX_Axles& axles) { axles_ = axles; }
void QVX_MainComponent::Claim(QVX_Input& inputs) { inputs_ = inputs; }
void QVX_MainComponent::Claim(QVX_AeroDynamics& aero) { aero_ = aero; }
void QVX_MainComponent::Claim(QVX_Audio& audio) { audio_ = audio; }
void QVX_MainComponent::Claim(QVX_Stability& stability) { stability_ = stability; }
void QVX_MainComponent::Claim(QVX_Damage& damage) { damage_ = damage; }
void QVX_MainComponent::Claim(QVX_OtherAddons& otherAddons) { otherAddons_ = otherAddons; }
void QVX_MainComponent::Claim(QVX_Lights& lights) { lights_ = lights; }
void QVX_MainComponent::Claim(QVX_Particles& particles) { particles_ = particles; }
void QVX_MainComponent::Claim(QVX_Lod& lod) { lod_ = lod; }
void QVX_MainComponent::Claim(QVX_Customizer& customizer) { customizer_ = customizer; }

// Self selects the Claim overload, and so the slot, at compile time. The cast holds only if a part
// passes its own class as Self, as in class X : QVX_SinglePart<X>.
template <class Self>
bool QVX_SinglePart<Self>::ClaimSlot(QVX_CarController& vehicle) {
    vehicle.Claim(static_cast<Self&>(*this));
    return true;
}

// The body of ClaimSlot is visible only in this file, so a kind that derives from QVX_SinglePart
// needs its line here; without it the program does not link.
template class QVX_SinglePart<QVX_Engine>;
template class QVX_SinglePart<QVX_Clutch>;
template class QVX_SinglePart<QVX_Gearbox>;
template class QVX_SinglePart<QVX_Differential>;
template class QVX_SinglePart<QVX_Axles>;
template class QVX_SinglePart<QVX_Input>;
template class QVX_SinglePart<QVX_AeroDynamics>;
template class QVX_SinglePart<QVX_Audio>;
template class QVX_SinglePart<QVX_Stability>;
template class QVX_SinglePart<QVX_OtherAddons>;
template class QVX_SinglePart<QVX_Lights>;
template class QVX_SinglePart<QVX_Particles>;
template class QVX_SinglePart<QVX_Lod>;
template class QVX_SinglePart<QVX_Customizer>;

const std::vector<Ref<QVX_Differential>>& QVX_MainComponent::Differentials() {
    // The optional tells "not looked up yet" from "looked up, none found", so an empty result is
    // kept too. Differentials added later appear only through SetDifferentials.
    if (!differentials_) differentials_ = AllBelow<QVX_Differential>(object);
    return *differentials_;
}

const std::vector<Ref<QVX_WheelCollider>>& QVX_MainComponent::AllWheelColliders() {
    if (allWheelColliders_.empty()) allWheelColliders_ = AllBelow<QVX_WheelCollider>(object);
    return allWheelColliders_;
}

// One pass that keeps the best axle so far. With left wheels at z = 1.4 and -1.3, Front gives the
// first and Rear the second, whatever their order in the container.
QVX_Axle* QVX_MainComponent::FindAxleEnd(AxleEnd end, Ref<QVX_Axle>& cache) {
    QVX_Axles* const container = AxleManager();
    if (!container || container->Axles().size() < 2) return nullptr;
    QVX_Axle* found = nullptr;
    float foundZ = 0;
    for (const Ref<QVX_Axle>& axle : container->Axles()) {
        // Axles without a left wheel are passed over but still count towards the minimum of two,
        // so a single usable axle can be both front and rear.
        if (!axle || !axle->leftWheelCollider) continue;
        // The position is relative to the wheel's own parent, so the comparison means something
        // only while those parents line up along z.
        const float z = axle->leftWheelCollider->object.LocalPosition().z;
        // On equal positions the later axle wins.
        if (!found || (end == AxleEnd::Front ? z >= foundZ : z <= foundZ)) {
            found = axle;
            foundZ = z;
        }
    }
    cache = found;
    return found;
}

QVX_Axle* QVX_MainComponent::FrontAxle() { return FindAxleEnd(AxleEnd::Front, axleFront_); }
QVX_Axle* QVX_MainComponent::RearAxle() { return FindAxleEnd(AxleEnd::Rear, axleRear_); }

// The result refers to a member list that the next read of the same flag clears and refills. Do
// not read that getter again while looping over its result; copy the list to keep it.
const std::vector<Ref<QVX_Axle>>& QVX_MainComponent::AxlesWith(bool QVX_Axle::*flag, std::vector<Ref<QVX_Axle>>& list) {
    QVX_Axles* const container = AxleManager();
    if (!container || container->Axles().empty()) return list;
    list.clear();
    for (const Ref<QVX_Axle>& axle : container->Axles()) {
        if (axle && (*axle).*flag) list.push_back(axle);
    }
    return list;
}

const std::vector<Ref<QVX_Axle>>& QVX_MainComponent::PoweredAxles() {
    return AxlesWith(&QVX_Axle::isPower, poweredAxles_);
}
const std::vector<Ref<QVX_Axle>>& QVX_MainComponent::BrakedAxles() {
    return AxlesWith(&QVX_Axle::isBrake, brakedAxles_);
}
const std::vector<Ref<QVX_Axle>>& QVX_MainComponent::SteeredAxles() {
    return AxlesWith(&QVX_Axle::isSteer, steeredAxles_);
}
const std::vector<Ref<QVX_Axle>>& QVX_MainComponent::HandbrakedAxles() {
    return AxlesWith(&QVX_Axle::isHandbrake, handbrakedAxles_);
}

int QVX_MainComponent::ActiveDifferentials() {
    int count = 0;
    for (const Ref<QVX_Differential>& differential : Differentials()) {
        // The list holds inactive differentials as well, hence the check on each read.
        if (differential && differential->IsActiveAndEnabled() && differential->connectedAxle) ++count;
    }
    return count;
}

Vec3 QVX_MainComponent::CenterPosition() {
    // Measured on the first call only. From then on the child moves with the vehicle, and meshes
    // added or removed later do not shift it.
    if (!centerPosition_) {
        Object& center = object.AddChild("_CenterPosition");
        center.SetPose({QVX_GetBounds::GetBoundsCenter(object), object.Rotation()});
        centerPosition_ = center;
    }
    return centerPosition_->Position();
}

void QVX_MainComponent::GetAllComponents() {
    // Set straight from this object, so the getter called next has nothing to search for.
    carController_ = dynamic_cast<QVX_CarController*>(this);

    // Fill every cache once, so that per-step code never searches the tree.
    CarController(), Rigid(), Engine(), Clutch(), Gearbox(), Differential(), AxleManager(), FrontAxle(), RearAxle();
    AllWheelColliders(), AeroDynamics(), Inputs(), Audio(), Lights(), Stability(), Damage(), Particles(), Customizer(),
        LOD(), OtherAddonsManager();
    // These depend on the axle container, whose slot is already filled above.
    PoweredAxles(), BrakedAxles(), SteeredAxles(), HandbrakedAxles();

    // Collected before any part is initialised, so a part that an Initialize call adds is not in
    // this pass.
    components = AllBelow<QVX_Component>(object);
    upgradeComponents.clear();
    for (const Ref<QVX_Component>& part : components) {
        if (dynamic_cast<IQVX_UpgradeComponent*>(part.Get())) upgradeComponents.push_back(part);
    }

    QVX_CarController* const vehicle = CarController();
    // Without a controller the slots and lists stay filled, but no part is initialised.
    if (!vehicle) return;
    // Base parts register here and claim their slots, which is how a part deeper than a direct
    // child gets into one.
    for (const Ref<QVX_Component>& part : components) {
        if (part) part->Initialize(*vehicle);
    }
    // Runs second, so that managers start after every part has had its turn. A manager is in both
    // lists and is called in both loops; if one Initialize overrides both interfaces, it runs
    // twice and must bear that.
    for (const Ref<QVX_Component>& part : upgradeComponents) {
        if (auto* const upgrade = dynamic_cast<IQVX_UpgradeComponent*>(part.Get())) upgrade->Initialize(*vehicle);
    }
}

}  // namespace slipline
