#include "content/cars/damage_setup.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/damage/damage.h"
#include "vehicle/damage/detachable_part.h"
#include "vehicle/settings/settings.h"

namespace slipline::content {
namespace {

using PartType = QVX_DetachablePart::DetachablePartType;

/// How each kind of panel hangs once it is loose, and what it weighs.
struct PanelFeel {
    CarPanel::Kind kind;
    PartType type;
    float massKg;
    float swingShare;  ///< Of the panel's full opening that a loose one swings through.
    float play;        ///< m that a loose one rattles along its hinge's other axes.
    Vec3 flapTorque;   ///< N·m per m/s of forward speed while loose.
    float strength;    ///< Hit points.
};

const PanelFeel kPanels[] = {
    {CarPanel::Kind::Bonnet, PartType::Hood, 14, 0.5f, 0, {-0.6f, 0, 0}, 100},
    {CarPanel::Kind::Boot, PartType::Trunk, 12, 0.6f, 0, {}, 100},
    {CarPanel::Kind::Door, PartType::Door, 22, 0.35f, 0, {}, 120},
    {CarPanel::Kind::FrontBumper, PartType::Bumper_F, 8, 1, 0.04f, {}, 100},
    {CarPanel::Kind::RearBumper, PartType::Bumper_R, 8, 1, 0.04f, {}, 100},
};

const PanelFeel& FeelOf(CarPanel::Kind kind) {
    for (const PanelFeel& feel : kPanels) {
        if (feel.kind == kind) return feel;
    }
    return kPanels[0];
}

/// m above the root of the bottom of the body's collider: a panel's box stays above it, so that a panel the car carries
/// never scrapes the road.
float BodyBottom(const Object& root) {
    const Object* const holder = root.FindChild("BodyCollider");
    const BoxCollider* const box = holder ? holder->Get<BoxCollider>() : nullptr;
    return box ? holder->LocalPosition().y + box->center.y - box->size.y / 2 : 0;
}

void AddPanel(Object& panel, const CarPanel& design, Rigidbody& car, float bodyBottom) {
    const PanelFeel& feel = FeelOf(design.kind);
    Rigidbody& body = panel.Add<Rigidbody>();
    body.SetMass(feel.massKg);
    body.angularDrag = 0.05f;
    if (design.mesh) {
        Bounds bounds = design.mesh->LocalBounds();
        bounds.min.y = std::min(std::max(bounds.min.y, bodyBottom - design.pivot.y), bounds.max.y);
        Object& holder = panel.AddChild("PanelCollider");
        holder.tag = "Player";
        BoxCollider& box = holder.Add<BoxCollider>();
        box.center = bounds.Center();
        box.size = glm::max(bounds.Size(), Vec3(0.03f));
    }

    Joint& joint = panel.Add<Joint>();
    joint.connectedBody = car;
    joint.oneWay = true;
    joint.axis = Normalized(design.axis);
    joint.secondaryAxis = std::abs(Dot(joint.axis, kUp)) > 0.9f ? kForward : kUp;
    const float swing = design.openAngle * feel.swingShare;
    joint.angularXMotion = Joint::Motion::Limited;
    joint.lowAngularXLimit = std::min(0.f, swing);
    joint.highAngularXLimit = std::max(0.f, swing);
    if (feel.play > 0) {
        joint.yMotion = joint.zMotion = Joint::Motion::Limited;
        joint.linearLimit = feel.play;
    }

    QVX_DetachablePart& part = panel.Add<QVX_DetachablePart>();
    part.partType = feel.type;
    part.strength = feel.strength;
    part.addTorqueAfterLoose = feel.flapTorque;
    part.COM = panel.AddChild("COM", design.mesh ? design.mesh->LocalBounds().Center() : kZero);
}

}  // namespace

void AddVehicleDamage(Object& root, const CarModel& model) {
    Rigidbody* const car = root.Get<Rigidbody>();
    Object* const body = root.FindChild("Body");
    if (!car || !body) return;
    for (const CarPanel& panel : model.panels) {
        Object* const object = body->FindChild(panel.name);
        if (!object) continue;
        AddPanel(*object, panel, *car, BodyBottom(root));
        // A panel hangs on its hinge beside the body, not in it: the body's tilt would take its collider away, and
        // through its constraint the panel leans with the body all the same.
        object->SetParent(&root, Keep::WorldPose);
    }

    QVX_Damage& damage = root.AddChild("Damage").Add<QVX_Damage>();
    // A car rings true when a 60 km/h wall folds its nose by a hand's width and a flat-out one by a forearm's: sheet
    // metal, not a crumple zone. Loose panels and shed wheels strike nothing that dents it.
    damage.maximumDamage = 0.4f;
    damage.deformationRadius = 0.8f;
    damage.deformationMultiplier = 1.1f;
    damage.recalculateNormals = true;
    // A wheel is pushed in by a third of the limit at most in one hit, so it takes a second hard one to come off: a
    // car that hits a wall flat out, or lands from a fall, still stands on its wheels.
    damage.wheelDamageMultiplier = 1;
    damage.wheelDamageRadius = 1.2f;
    // A 60 km/h wall breaks both headlamps, though it strikes the nose at one corner; a 30 km/h one the near lamp
    // only.
    damage.lightDamageRadius = 1.6f;
    damage.lightDamageMultiplier = 3;
    damage.partDamageMultiplier = 1.2f;
    damage.partDamageRadius = 1.1f;
    if (const QVX_Settings* const settings = QVX_Settings::Instance()) {
        damage.damageFilter = ~LayerMask::Named({settings->QVXDetachablePartLayer, settings->QVXWheelColliderLayer});
    }
}

float LargestDent(const QVX_Damage& damage) {
    float most = 0;
    for (std::size_t i = 0; i < damage.meshFilters.size() && i < damage.originalMeshData.size(); ++i) {
        const MeshRenderer* const mesh = damage.meshFilters[i];
        if (!mesh || !mesh->SharedMesh()) continue;
        const std::vector<Vec3>& now = mesh->SharedMesh()->positions;
        const std::vector<Vec3>& stock = damage.originalMeshData[i].meshVerts;
        for (std::size_t j = 0; j < now.size() && j < stock.size(); ++j)
            most = std::max(most, Distance(now[j], stock[j]));
    }
    return most;
}

}  // namespace slipline::content
