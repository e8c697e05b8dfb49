// The grip model of QVX_WheelCollider: the ground under the wheel, its skidding, and the friction curves that the
// ground, the handbrake, the traction helper, a flat tyre, the drift rules and the speed stabiliser make.

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/drivetrain/axle.h"
#include "vehicle/effects/skidmarks.h"
#include "vehicle/settings/ground_materials.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kSlipSmoothing = 5;          ///< Per second.
constexpr float kHandbrakeGripLoss = 5;      ///< A full handbrake share takes a fifth of the sideways grip.
constexpr float kCurveTolerance = 0.0001f;   ///< Smaller changes are not committed to the collider.
constexpr float kDampedBelowTorque = 100;    ///< N·m.
constexpr float kStabilizerFullSpeed = 360;  ///< km/h.

/// What a wheel grips with when the vehicle has no ground table.
const QVX_GroundMaterials::GroundMaterialFrictions kDefaultGround;

bool Differs(const WheelFrictionCurve& a, const WheelFrictionCurve& b) {
    return std::abs(a.extremumSlip - b.extremumSlip) >= kCurveTolerance ||
           std::abs(a.extremumValue - b.extremumValue) >= kCurveTolerance ||
           std::abs(a.asymptoteSlip - b.asymptoteSlip) >= kCurveTolerance ||
           std::abs(a.asymptoteValue - b.asymptoteValue) >= kCurveTolerance ||
           std::abs(a.stiffness - b.stiffness) >= kCurveTolerance;
}

// The four points come from the reference, not from the working curve, so the change does not
// compound from step to step; only the stiffness of the passed curve is kept. At t = 0.5 a slip of
// 0.4 becomes 0.39 and a value of 1 becomes 1.025.
WheelFrictionCurve StableCurve(const WheelFrictionCurve& reference, WheelFrictionCurve curve, float t) {
    curve.extremumSlip = Lerp(reference.extremumSlip, reference.extremumSlip * 0.95f, t);
    curve.extremumValue = Lerp(reference.extremumValue, reference.extremumValue * 1.05f, t);
    curve.asymptoteSlip = Lerp(reference.asymptoteSlip, reference.asymptoteSlip * 0.95f, t);
    curve.asymptoteValue = Lerp(reference.asymptoteValue, reference.asymptoteValue * 1.05f, t);
    return curve;
}

/// The texel of a map `count` texels across at a share of its width; past either edge, the nearest texel.
int Texel(float share, int count) {
    const float texel = share * static_cast<float>(count);
    // Written as a negation so that NaN, as from 0 / 0, also gives 0. The cap before the cast
    // keeps a huge share within int, and a share of 1 across 512 texels gives 511.
    if (!(texel > 0)) return 0;
    return std::min(static_cast<int>(std::min(texel, static_cast<float>(count))), count - 1);
}

}  // namespace

// Chooses groundIndex in order: row 0 without a usable hit, else the row with the touched
// material, else the terrain layer under the wheel. A hit at the world origin counts as no hit. In
// contact but without a table, the index keeps its value.
void QVX_WheelCollider::GroundLookup() {
    isGrounded = WheelCollider()->GetGroundHit(wheelHit);
    if (!isGrounded || LengthSquared(wheelHit.point) < 1e-10f || !wheelHit.collider) {
        groundIndex = 0;
        return;
    }
    const QVX_GroundMaterials* const table = QVXGroundMaterials();
    if (!table) return;
    const PhysicsMaterialRef& material = wheelHit.collider->material;
    // The last matching row wins; with none, the wheel keeps the row it had.
    bool matched = false;
    for (std::size_t row = 0; row < table->frictions.size(); ++row) {
        if (table->frictions[row].groundMaterial != material) continue;
        groundIndex = static_cast<int>(row);
        matched = true;
    }
    if (matched) return;

    // A terrain's surface is the splat layer under the wheel, which its terrain row maps to a ground row.
    const QVX_SceneManager& scene = QVXSceneManager();
    if (!scene.terrainsInitialized) {
        groundIndex = 0;
        return;
    }
    for (const QVX_GroundMaterials::TerrainFrictions& terrainRow : table->terrainFrictions) {
        if (!material || terrainRow.groundMaterial != material) continue;
        const auto entry = std::ranges::find(scene.terrains, material, &QVX_SceneManager::Terrains::terrainCollider);
        if (entry == scene.terrains.end() || !entry->terrain) continue;
        const Vec3 p = object.Position();
        const Vec3 t = entry->terrain->object.Position();
        const Vec2 size = entry->mTerrainData->Size();
        // The terrain's position is the map's corner: on a terrain 500 m wide at x = 100, a wheel
        // at x = 225 has share 0.25, which is column 128 of 512.
        const int column = Texel((p.x - t.x) / size.x, entry->alphamapWidth);
        const int row = Texel((p.z - t.z) / size.y, entry->alphamapHeight);
        // The last layer with any share wins.
        int layer = -1;
        for (int k = 0; static_cast<float>(k) < entry->mNumTextures; ++k) {
            if (entry->Weight(row, column, k) > 0) layer = k;
        }
        if (layer < 0) continue;
        const bool mapped = layer < static_cast<int>(terrainRow.splatmapIndexes.size());
        // A layer with no mapping, or one mapped to a row that does not exist, falls back to row
        // 0.
        const int index = mapped ? terrainRow.splatmapIndexes[layer].index : 0;
        groundIndex = index >= 0 && index < static_cast<int>(table->frictions.size()) ? index : 0;
    }
}

// At a step of 0.02 s the blend is 5 * 0.02 = 0.1, so a jump from 0 to 1 reads 0.1, then 0.19. The
// clamp prevents overshoot at steps above 0.2 s. In the air the target is 0, so old slip fades out
// instead of vanishing at once.
void QVX_WheelCollider::TrackSlip() {
    const float k = Clamp01(kSlipSmoothing * Time::StepLength());
    const float forward = isGrounded ? wheelHit.forwardSlip : 0;
    const float sideways = isGrounded ? wheelHit.sidewaysSlip : 0;
    wheelSlipAmountForward = Lerp(wheelSlipAmountForward, forward, k);
    wheelSlipAmountSideways = Lerp(wheelSlipAmountSideways, sideways, k);
    totalSlip = Lerp(totalSlip, std::abs(forward) + std::abs(sideways), k);
}

// Stiffness is set afresh from the ground row each step, so the factors applied to it do not
// accumulate. With a row stiffness of 1, a helper factor of 0.9 and a full handbrake share, the
// sideways stiffness is 1 * 0.9 * (1 - 1 / 5) = 0.72.
void QVX_WheelCollider::Friction() {
    const QVX_GroundMaterials* const table = QVXGroundMaterials();
    const QVX_GroundMaterials::GroundMaterialFrictions* const found = table ? table->Row(groundIndex) : nullptr;
    const QVX_GroundMaterials::GroundMaterialFrictions& row = found ? *found : kDefaultGround;
    slipline::WheelCollider& collider = *WheelCollider();

    isSkidding = totalSlip >= row.slip;
    const QVX_Axle* const axle = connectedAxle;
    forwardFrictionCurve.stiffness = row.forwardStiffness;
    sidewaysFrictionCurve.stiffness = row.sidewaysStiffness * (axle ? axle->tractionHelpedSidewaysStiffness : 1) *
                                      (1 - handbrakeInput / kHandbrakeGripLoss);
    handbrakeInput = 0;
    if (deflated) {
        forwardFrictionCurve.stiffness *= deflatedStiffnessMultiplier;
        sidewaysFrictionCurve.stiffness *= deflatedStiffnessMultiplier;
    }
    if (driftMode) DriftRules();
    // Runs after the drift rules and rebuilds the curve points from the reference, so with both
    // modes on the stabiliser's points are the ones that count.
    if (stableFrictionCurves) SpeedStabilizer();

    if (Differs(forwardFrictionCurve, collider.forwardFriction)) collider.forwardFriction = forwardFrictionCurve;
    if (Differs(sidewaysFrictionCurve, collider.sidewaysFriction)) collider.sidewaysFriction = sidewaysFrictionCurve;
    // Reads the torque that ApplyMotorTorque wrote earlier in this step; a wheel driven with 100
    // N·m or more gets no damping.
    collider.wheelDampingRate = std::abs(collider.motorTorque) < kDampedBelowTorque ? row.damp : 0;
}

// Adds one section per step while the wheel skids and chains it to the last through lastSkidmark.
// A condition that fails ends the chain, so the next section starts a new mark.
void QVX_WheelCollider::Skidmarks() {
    const QVX_GroundMaterials* const table = QVXGroundMaterials();
    const QVX_GroundMaterials::GroundMaterialFrictions* const found = table ? table->Row(groundIndex) : nullptr;
    const QVX_GroundMaterials::GroundMaterialFrictions& row = found ? *found : kDefaultGround;
    QVX_CarController* const vehicle = CarController();
    const Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    if (totalSlip > row.slip && body) {
        const Vec3 velocity = body->Velocity();
        // Placed where the contact will be one step later: at 20 m/s and 0.02 s, 0.4 m ahead.
        const Vec3 point = wheelHit.point + velocity * Time::StepLength();
        constexpr float kMovingSpeed = 0.1f;  // m/s
        constexpr float kNearOrigin = 0.1f;   // m: a point this close to the origin is a missing hit
        if (Length(velocity) > kMovingSpeed && isGrounded && LengthSquared(wheelHit.normal) > 1e-10f &&
            LengthSquared(wheelHit.point) > 1e-10f && Length(point) >= kNearOrigin) {
            lastSkidmark = QVX_SkidmarksManager::Instance().AddSkidMark(point, wheelHit.normal, totalSlip - row.slip,
                                                                        width, lastSkidmark, groundIndex);
            return;
        }
    }
    lastSkidmark = -1;
}

void QVX_WheelCollider::DriftRules() {
    QVX_CarController* const vehicle = CarController();
    const Rigidbody* const body = vehicle ? vehicle->Rigid() : nullptr;
    const Vec3 velocity = body ? object.ToLocalDirection(body->Velocity()) : kZero;
    const float k = Clamp01(kSlipSmoothing * Time::StepLength());

    // At 4 m/s sideways the blend heads for 16 / 20 = 0.8. Forward slip is added after the blend
    // in each step, so it builds up: at 0.02 s a steady slip of 0.1 adds 0.065 a step and settles
    // 0.065 / 0.1 = 0.65 higher.
    sqrVel = Lerp(sqrVel, Square(velocity.x) / 20, k);
    if (wheelHit.forwardSlip != 0) sqrVel += std::abs(wheelHit.forwardSlip) * 0.65f;
    sqrVel = std::max(sqrVel, 0.f);

    const WheelFrictionCurve& forward = forwardFrictionCurve_Def;
    // With sqrVel 0.2, reference values of 1 and 0.8 and the default limits, a rear wheel gets a
    // lower peak of 0.8 and a higher asymptote of 1. A front wheel loses twice as much on both,
    // giving 0.6 and 0.4.
    if (IsRear()) {
        forwardFrictionCurve.extremumValue =
            Clamp(forward.extremumValue - sqrVel, minForwardStiffnessForDrift, maxForwardStiffnessForDrift);
        forwardFrictionCurve.asymptoteValue =
            Clamp(forward.asymptoteValue + sqrVel, minForwardStiffnessForDrift, maxForwardStiffnessForDrift);
    } else {
        const float low = 0.5f * minForwardStiffnessForDrift;
        forwardFrictionCurve.extremumValue =
            Clamp(forward.extremumValue - 2 * sqrVel, low, maxForwardStiffnessForDrift);
        forwardFrictionCurve.asymptoteValue =
            Clamp(forward.asymptoteValue - 2 * sqrVel, low, maxForwardStiffnessForDrift);
    }
    const WheelFrictionCurve& sideways = sidewaysFrictionCurve_Def;
    sidewaysFrictionCurve.extremumValue =
        Clamp(sideways.extremumValue - sqrVel, minSidewaysStiffnessForDrift, maxSidewaysStiffnessForDrift);
    sidewaysFrictionCurve.asymptoteValue =
        Clamp(sideways.asymptoteValue - sqrVel, minSidewaysStiffnessForDrift, maxSidewaysStiffnessForDrift);
}

// A speed of 180 km/h gives t = 0.5. Without a vehicle t is 0, which leaves the points at the
// reference.
void QVX_WheelCollider::SpeedStabilizer() {
    const QVX_CarController* const vehicle = CarController();
    const float t = Clamp01((vehicle ? vehicle->absoluteSpeed() : 0) / kStabilizerFullSpeed);
    forwardFrictionCurve = StableCurve(forwardFrictionCurve_Def, forwardFrictionCurve, t);
    sidewaysFrictionCurve = StableCurve(sidewaysFrictionCurve_Def, sidewaysFrictionCurve, t);
}

// Positive when the ground load rises. After Reload has zeroed oldForce, the next step reports the
// whole load as a change.
void QVX_WheelCollider::BumpForce() {
    bumpForce = wheelHit.force - oldForce;
    oldForce = wheelHit.force;
}

void QVX_WheelCollider::SetFrictionCurvesForward(float extremumSlip, float extremumValue, float asymptoteSlip,
                                                 float asymptoteValue) {
    // Stiffness can start at 0 because Friction sets it from the ground row before it commits the
    // curve.
    forwardFrictionCurve = forwardFrictionCurve_Def = {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0};
}

void QVX_WheelCollider::SetFrictionCurvesSideways(float extremumSlip, float extremumValue, float asymptoteSlip,
                                                  float asymptoteValue) {
    sidewaysFrictionCurve = sidewaysFrictionCurve_Def = {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, 0};
}

}  // namespace slipline
