/*
 * Collects damage from contacts in arrays and copies those arrays onto the car once a frame.
 * OnCollision turns a contact into damage units, records the contact point and passes the units to
 * the mesh, wheel, part and light methods. Mesh and wheel damage waits in the damaged arrays
 * behind the deformingNow and deformed flags, while parts and lamps are told at once. OnFrame
 * reads the flags and starts the repair or the copying, as a routine with worker jobs or directly.
 * Initialize must have built the arrays first, since ReadyToDamage turns the work away until then.
 * Mesh arrays share the index of meshFilters, and wheel arrays follow the vehicle's own wheel
 * order.
 */
#include "vehicle/damage/damage.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/prefs.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"
#include "vehicle/damage/damage_data.h"
#include "vehicle/damage/detachable_part.h"
#include "vehicle/effects/lights.h"
#include "vehicle/wheels/wheel_collider.h"

namespace slipline {
namespace {

constexpr float kImpulseScale = 7500;  ///< N·s of contact impulse to one unit of damage.
constexpr float kMostImpulse = 10;     ///< Units; a harder contact counts as this.
constexpr float kMeshScale = 10;       ///< Units of damage to a metre of push at full strength.
constexpr float kWheelScale = 30;      ///< Units of damage to a metre of wheel push.
constexpr float kFarFalloff = 0.5f;    ///< Share of the damage lost at the edge of a radius.

/// The share of the damage at that squared distance inside a radius.
float Falloff(float distanceSquared, float radius) {
    // Works on the squared distance, so the loss is gentle near the middle: at half the radius 1 -
    // 0.5 * 0.25 = 0.875 of the damage is left, at the edge 0.5. The radius must not be 0.
    return 1 - kFarFalloff * Clamp01(distanceSquared / Square(radius));
}

/// A worker's copy of a mesh's vertices, each set to its counterpart from the other copy.
std::vector<Vec3> CopyOnto(std::vector<Vec3> vertices, std::vector<Vec3> source, QVX_Damage::CancellationToken token) {
    // With unequal counts only the shared front part is copied, and further vertices keep their
    // place.
    const std::size_t count = std::min(vertices.size(), source.size());
    for (std::size_t j = 0; j < count; ++j) {
        // A cancelled copy is returned half done, so the caller has to check the token before it
        // uses the result.
        if (token->load(std::memory_order_relaxed)) break;
        vertices[j] = source[j];
    }
    return vertices;
}

// What a repair job hands back: the vertices to write, and whether the mesh still differs from
// stock.
struct Restored {
    std::vector<Vec3> vertices;
    bool stillDamaged = false;
};

/// A worker's copy of a mesh's vertices, put back on the stock ones.
Restored RestoreJob(std::vector<Vec3> vertices, std::vector<Vec3> stock, float closeEnough) {
    Restored result{std::move(vertices)};
    for (std::size_t j = 0; j < result.vertices.size() && j < stock.size(); ++j) {
        result.vertices[j] = stock[j];
        if (LengthSquared(result.vertices[j] - stock[j]) >= Square(closeEnough)) result.stillDamaged = true;
    }
    // Without a one-to-one match some vertices have no counterpart, so the mesh can't be reported
    // as restored.
    if (result.vertices.size() != stock.size()) result.stillDamaged = true;
    return result;
}

Restored RestoreRaw(std::vector<Vec3> vertices, const std::vector<Vec3>& stock, float closeEnough) {
    return RestoreJob(std::move(vertices), stock, closeEnough);
}

Vec3 NearestByScan(const std::vector<Vec3>& vertices, Vec3 local) {
    float best = std::numeric_limits<float>::infinity();
    Vec3 nearest{};
    for (const Vec3& vertex : vertices) {
        const float distance = LengthSquared(vertex - local);
        // The strict comparison keeps the first of several equally near vertices. An empty list
        // leaves the zero vector.
        if (distance < best) {
            best = distance;
            nearest = vertex;
        }
    }
    return nearest;
}

}  // namespace

void QVX_Damage::DamageData::Initialize(const QVX_Damage& damage) {
    originalMeshData = damage.originalMeshData;
    damagedMeshData = damage.damagedMeshData;
    originalWheelData = damage.originalWheelData;
    damagedWheelData = damage.damagedWheelData;
    lightData.clear();
    // Flags are stored in the order of the part's lamp list, and a null lamp gets false, so the
    // indices still match.
    for (const Ref<QVX_Light>& light : damage.lights) lightData.push_back(light && light->broken);
}

QVX_Damage::QVX_Damage() : cancellationTokenSource(std::make_shared<std::atomic<bool>>(false)) {}

bool QVX_Damage::ClaimSlot(QVX_CarController& vehicle) {
    vehicle.Claim(*this);
    return true;
}

QVX_Damage::CancellationToken QVX_Damage::Token() {
    // The source is a public member that may have been reset, so a new one is made on demand and
    // callers can rely on a non-null token.
    if (!cancellationTokenSource) cancellationTokenSource = std::make_shared<std::atomic<bool>>(false);
    return cancellationTokenSource;
}

// Jobs and routines hold their own share of the flag, so they can still read it after this object
// is gone.
void QVX_Damage::OnDestroy() { Token()->store(true); }

// Puts only the four request flags back to idle. The vertex and wheel arrays keep whatever damage
// they hold.
void QVX_Damage::Reload() {
    repairNow = false;
    repaired = true;
    deformingNow = false;
    deformed = false;
}

void QVX_Damage::Initialize() {
    if (initialized) return;
    QVX_CarController* const vehicle = CarController();
    // Returns with initialized still false, so a later call can try again once there is a vehicle.
    if (!vehicle) return;
    Object& root = vehicle->object;
    if (saveName.empty()) saveName = root.name;
    if (automaticInstallation) {
        const Inactive inactive = processInactiveGameobjects ? Inactive::Include : Inactive::Skip;
        // Inactive wheels are included here whatever the setting, so that the meshes of their
        // models are recognised and kept out of the dent list below.
        const std::vector<QVX_WheelCollider*> wheelParts = root.GetAllInChildren<QVX_WheelCollider>(Inactive::Include);
        const auto onWheel = [&](const Object& holder) {
            return std::ranges::any_of(wheelParts, [&](const QVX_WheelCollider* wheel) {
                const Object* const model = wheel->wheelModel;
                return model && holder.IsWithin(*model);
            });
        };
        meshFilters.clear();
        for (MeshRenderer* mesh : root.GetAllInChildren<MeshRenderer>(inactive)) {
            if (!mesh->SharedMesh() || onWheel(mesh->object)) continue;
            if (std::ranges::find(meshFilters, Ref<MeshRenderer>(mesh)) == meshFilters.end())
                meshFilters.emplace_back(mesh);
        }
        parts.clear();
        for (QVX_DetachablePart* part : root.GetAllInChildren<QVX_DetachablePart>(inactive)) parts.emplace_back(part);
        lights.clear();
        for (QVX_Light* light : root.GetAllInChildren<QVX_Light>(inactive)) lights.emplace_back(light);
        wheels.clear();
        for (QVX_WheelCollider* wheel : root.GetAllInChildren<QVX_WheelCollider>(inactive)) wheels.emplace_back(wheel);
    }
    // Must follow the filling of the lists, because the mesh arrays take their size and order from
    // meshFilters.
    CheckMeshData();
    CheckWheelData();
    initialized = true;
}

void QVX_Damage::CheckMeshData() {
    // Each mesh gets a slot, even one that is null or has no vertices, so that one index serves
    // the meshes and both arrays. What the meshes look like at this moment becomes the stock
    // shape.
    originalMeshData.assign(meshFilters.size(), {});
    damagedMeshData.assign(meshFilters.size(), {});
    for (std::size_t i = 0; i < meshFilters.size(); ++i) {
        MeshRenderer* const mesh = meshFilters[i];
        if (!mesh || !mesh->SharedMesh()) continue;
        originalMeshData[i].meshVerts = mesh->SharedMesh()->positions;
        damagedMeshData[i].meshVerts = originalMeshData[i].meshVerts;
    }
}

void QVX_Damage::CheckWheelData() {
    QVX_CarController* const vehicle = CarController();
    originalWheelData.clear();
    if (vehicle) {
        for (const Ref<QVX_WheelCollider>& wheel : vehicle->AllWheelColliders()) {
            // A null wheel still gets an empty entry. Skipping it would shift each later wheel
            // onto its neighbour's pose.
            originalWheelData.push_back(
                wheel ? OriginalWheelPos{wheel->object.LocalPosition(), wheel->object.LocalRotation()}
                      : OriginalWheelPos{});
        }
    }
    damagedWheelData = originalWheelData;
}

void QVX_Damage::RequestDamageFlags() {
    // New damage withdraws a repair request that hasn't been started. OnFrame needs both
    // deformingNow set and deformed cleared before it applies anything.
    repairNow = false;
    repaired = false;
    deformingNow = true;
    deformed = false;
}

void QVX_Damage::OnCollision(const Contact& collision) {
    if (!IsEnabled() || !collision.other || !damageFilter.Contains(collision.other->object.Layer())) return;
    // 15000 N·s gives 15000 / 7500 = 2 units. With the default minimum of 0.5, 3000 N·s gives 0.4
    // and is dropped, while 90000 N·s gives 12 and is cut to 10.
    float impulse = Length(collision.impulse) / kImpulseScale;
    if (impulse < minimumCollisionImpulse) impulse = 0;
    impulse = std::min(impulse, kMostImpulse);
    // Written as a negated comparison so that an impulse that is not a number is turned away as
    // well as zero.
    if (!(impulse > 0) || collision.points.empty()) return;

    RequestDamageFlags();
    // Set before the damage methods run, because they all measure their reach from this point.
    contactPoint = collision.points.front().position;
    QVX_CarController* const vehicle = CarController();
    if (meshDeformation && !meshFilters.empty()) DamageMesh(impulse);
    if (wheelDamage && vehicle && !vehicle->AllWheelColliders().empty()) DamageWheel(impulse);
    if (partDamage && !parts.empty()) DamagePart(impulse);
    const QVX_Lights* const lamps = vehicle ? vehicle->Lights() : nullptr;
    if (lightDamage && lamps && !lamps->lights.empty()) DamageLight(impulse);
}

bool QVX_Damage::ReadyToDamage() { return CarController() && initialized; }

void QVX_Damage::DamageMesh(float impulse) {
    if (!ReadyToDamage()) return;
    if (originalMeshData.empty()) CheckMeshData();
    const Object& root = CarController()->object;
    // Points from the root's origin out to the contact. The vertices have it subtracted, so they
    // move inwards.
    const Vec3 push = Normalized(root.ToLocalPoint(contactPoint));
    if (octrees.size() != meshFilters.size()) octrees.resize(meshFilters.size());
    const float radius = deformationRadius;

    for (std::size_t k = 0; k < meshFilters.size(); ++k) {
        const MeshRenderer* const mesh = meshFilters[k];
        if (!mesh || !mesh->SharedMesh() || !mesh->object.IsActiveSelf()) continue;
        // The tree is filled from the mesh on its first hit and kept for later ones. Later dents
        // don't rebuild it.
        if (!octrees[k]) {
            octrees[k] = std::make_unique<QVX_Octree>(*mesh);
            for (const Vec3& vertex : mesh->SharedMesh()->positions) octrees[k]->Insert(vertex);
        }
        const Vec3 center = mesh->object.ToLocalPoint(contactPoint);
        const Vec3 nearest = NearestVertexWithOctree(k, center);
        if (k >= damagedMeshData.size() || k >= originalMeshData.size()) continue;
        std::vector<Vec3>& damaged = damagedMeshData[k].meshVerts;
        const std::vector<Vec3>& stock = originalMeshData[k].meshVerts;
        // If even the nearest vertex in the tree is out of reach, the scan over all the vertices
        // is spared.
        if (LengthSquared(nearest - center) > Square(radius) || damaged.empty()) continue;
        for (std::size_t j = 0; j < damaged.size(); ++j) {
            Vec3& vertex = damaged[j];
            const float distanceSquared = LengthSquared(vertex - center);
            if (distanceSquared > Square(radius)) continue;
            // Full strength at the contact point, falling in a straight line to nothing at the
            // edge. With 2 units at half the radius, a vertex moves 0.5 * 2 * 1 / 10 = 0.1 m.
            const float t = 1 - Clamp01(std::sqrt(distanceSquared) / radius);
            vertex -= push * t * impulse * deformationMultiplier / kMeshScale;
            // Hits add up on the damaged copy, so the total distance from stock is limited, not
            // the single push. A vertex that ends 0.9 m away with a limit of 0.75 is set back to
            // 0.75 m in the same direction.
            if (maximumDamage > 0 && j < stock.size() && LengthSquared(vertex - stock[j]) > Square(maximumDamage)) {
                vertex = stock[j] + Normalized(vertex - stock[j]) * maximumDamage;
            }
        }
    }
}

void QVX_Damage::DamageWheel(float impulse) {
    if (!ReadyToDamage()) return;
    if (originalWheelData.empty()) CheckWheelData();
    const Object& root = CarController()->object;
    // World direction from the root out to the contact; the wheel is moved against it.
    const Vec3 away = Normalized(contactPoint - root.Position());
    const float radius = wheelDamageRadius;
    for (std::size_t i = 0; i < wheels.size() && i < damagedWheelData.size(); ++i) {
        QVX_WheelCollider* const wheel = wheels[i];
        if (!wheel || !wheel->object.IsActiveSelf()) continue;
        const slipline::WheelCollider* const collider = wheel->WheelCollider();
        const Bounds bounds = collider ? collider->WorldBounds() : Bounds{};
        // Reach is measured to the nearest point of the collider's bounds, so a large wheel is hit
        // earlier than its centre would suggest. Empty bounds fall back to the object's position.
        const Vec3 closest = bounds.IsEmpty() ? wheel->object.Position() : bounds.ClosestPoint(contactPoint);
        const float distanceSquared = LengthSquared(contactPoint - closest);
        if (distanceSquared >= Square(radius)) continue;
        // The hardest contact, 10 units, right at the bounds moves a wheel 10 / 30 = 0.33 m, and
        // half of that at the edge of the radius.
        const float amount = wheelDamageMultiplier * impulse / kWheelScale * Falloff(distanceSquared, radius);
        Vec3& damaged = damagedWheelData[i].wheelPosition;
        // The push is a world vector while the array holds local positions, so the position goes
        // to world space and back.
        const Vec3 moved = root.ToLocalPoint(root.ToWorldPoint(damaged) - away * amount);
        // Compares the total shift from the stock place. Three pushes of 0.33 m in one direction
        // make 1 m, which is past the default 0.75, so the third takes the wheel off. Unlike a
        // vertex, the wheel's position isn't clamped.
        if (maximumDamage > 0 && i < originalWheelData.size() &&
            LengthSquared(moved - originalWheelData[i].wheelPosition) > Square(maximumDamage) && wheelDetachment) {
            DetachWheel(wheel);
        }
        damaged = moved;
    }
}

void QVX_Damage::DetachWheel(QVX_WheelCollider* wheel) {
    // A wheel that is already disabled is not detached again.
    if (!ReadyToDamage() || !wheel || !wheel->IsEnabled()) return;
    wheel->DetachWheel();
}

void QVX_Damage::DamagePart(float impulse) {
    if (!ReadyToDamage()) return;
    const float radius = partDamageRadius;
    for (const Ref<QVX_DetachablePart>& entry : parts) {
        QVX_DetachablePart* const part = entry;
        if (!part || !part->object.IsActiveSelf()) continue;
        // Only the first collider in the list decides how far the contact is from the part.
        const Collider* const first = part->partColliders.empty() ? nullptr : part->partColliders.front().Get();
        if (first) {
            const Bounds bounds = first->WorldBounds();
            const Vec3 closest = bounds.IsEmpty() ? first->object.Position() : bounds.ClosestPoint(contactPoint);
            const float distanceSquared = LengthSquared(contactPoint - closest);
            if (distanceSquared <= Square(radius)) {
                part->OnCollision(partDamageMultiplier * impulse * Falloff(distanceSquared, radius));
            }
        } else if (LengthSquared(contactPoint - part->object.Position()) < Square(radius)) {
            part->OnCollision(impulse);
        }
    }
}

void QVX_Damage::DamageLight(float impulse) {
    if (!ReadyToDamage()) return;
    const float radius = lightDamageRadius;
    for (const Ref<QVX_Light>& entry : lights) {
        QVX_Light* const light = entry;
        if (!light || !light->object.IsActiveSelf()) continue;
        const float distanceSquared = LengthSquared(contactPoint - light->object.Position());
        // A lamp is measured from its object's position, without bounds, and one exactly at the
        // radius is out of reach.
        if (distanceSquared < Square(radius)) {
            light->OnCollision(lightDamageMultiplier * impulse * Falloff(distanceSquared, radius));
        }
    }
}

Vec3 QVX_Damage::NearestVertexWithOctree(std::size_t meshIndex, Vec3 point) {
    // Trees exist only for meshes that have been struck, so an index within meshFilters can still
    // have none.
    if (meshIndex >= octrees.size() || !octrees[meshIndex]) {
        Log::Warning("Invalid Octree or mesh index.");
        return kZero;
    }
    return octrees[meshIndex]->FindNearestVertex(point);
}

Vec3 QVX_Damage::NearestVertexRaw(const Object& trans, const MeshRenderer& mf, Vec3 point) {
    if (!mf.SharedMesh()) return kZero;
    return NearestByScan(mf.SharedMesh()->positions, trans.ToLocalPoint(point));
}

void QVX_Damage::WriteMesh(std::size_t index, const std::vector<Vec3>& vertices) {
    MeshRenderer* const renderer = meshFilters[index];
    if (!renderer) return;
    Mesh& mesh = renderer->EditMesh();
    // Vertices of another count can't belong to this mesh, whose other data refers to them by
    // index, so nothing is written.
    if (mesh.positions.size() != vertices.size()) return;
    mesh.positions = vertices;
    // Normals depend on the new positions, so they come after the assignment and before the mesh
    // is marked changed.
    if (recalculateNormals) mesh.RecalculateNormals();
    // The bounds follow the vertices whenever the mesh is marked changed.
    mesh.Changed();
}

void QVX_Damage::ApplyWheels() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    const auto& all = vehicle->AllWheelColliders();
    for (std::size_t i = 0; i < all.size() && i < damagedWheelData.size(); ++i) {
        // Only the position is applied. Contacts don't alter the stored rotation, which matters
        // for repair alone.
        if (QVX_WheelCollider* const wheel = all[i]) wheel->object.SetLocalPosition(damagedWheelData[i].wheelPosition);
    }
}

void QVX_Damage::CheckDamageRaw() {
    if (!ReadyToDamage() || deformed || !deformingNow) return;
    // The flags are settled before the work, so a request that arrives later is seen as new.
    deformingNow = false;
    deformed = true;
    for (std::size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        const MeshRenderer* const mesh = meshFilters[i];
        if (!mesh || !mesh->SharedMesh()) continue;
        const std::vector<Vec3> applied =
            CopyOnto(mesh->SharedMesh()->positions, damagedMeshData[i].meshVerts, Token());
        WriteMesh(i, applied);
    }
    ApplyWheels();
}

// Does the work of CheckDamageRaw mesh by mesh, waiting for one job before starting the next, so a
// car's meshes may change over several frames. The wheels follow after the last mesh.
Routine QVX_Damage::CheckDamage() {
    if (!ReadyToDamage() || deformed || !deformingNow) co_return;
    // Settled before the first wait: a contact during a job sets the flags again, and clearing
    // them at the end would lose that contact.
    deformingNow = false;
    deformed = true;
    // A local share of the flag, so that it can be read after a wait without touching this object,
    // which may have been destroyed by then.
    const CancellationToken token = Token();
    for (std::size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        const MeshRenderer* const mesh = meshFilters[i];
        if (!mesh || !mesh->SharedMesh()) continue;
        std::vector<Vec3> vertices = mesh->SharedMesh()->positions;
        std::vector<Vec3> damaged = damagedMeshData[i].meshVerts;
        auto job = RunJob(&CopyOnto, std::move(vertices), std::move(damaged), token);
        const std::vector<Vec3> applied = co_await job;
        // This has to come straight after the wait: WriteMesh uses members, and the result of a
        // cancelled job may be incomplete.
        if (token->load()) co_return;
        WriteMesh(i, applied);
    }
    ApplyWheels();
}

// The last step of both repairs. The caller has set repaired to true beforehand, and this method
// can only take that back, so a mesh that is still damaged keeps it false.
void QVX_Damage::RepairWheelsPartsAndLights() {
    QVX_CarController* const vehicle = CarController();
    if (!vehicle) return;
    const auto& all = vehicle->AllWheelColliders();
    for (std::size_t i = 0; i < all.size() && i < originalWheelData.size(); ++i) {
        QVX_WheelCollider* const wheel = all[i];
        if (!wheel) continue;
        const Vec3 stock = originalWheelData[i].wheelPosition;
        wheel->object.SetLocalPosition(stock);
        if (LengthSquared(wheel->object.LocalPosition() - stock) >= Square(minimumVertDistanceForDamagedMesh)) {
            repaired = false;
        }
        // The damaged copy is reset as well, otherwise the next ApplyWheels would push the
        // repaired wheel out of place again.
        if (i < damagedWheelData.size()) damagedWheelData[i].wheelPosition = stock;
        wheel->object.SetLocalRotation(originalWheelData[i].wheelRotation);
        wheel->OnRepair();
        wheel->Inflate();
    }
    for (const Ref<QVX_DetachablePart>& part : parts) {
        if (part) part->OnRepair();
    }
    if (QVX_Lights* const lamps = vehicle->Lights()) {
        for (const Ref<QVX_Light>& light : lamps->lights) {
            if (light) light->OnRepair();
        }
    }
    if (repaired) repairNow = false;
}

void QVX_Damage::CheckRepairRaw() {
    if (!ReadyToDamage() || repaired || !repairNow) return;
    repairNow = false;
    repaired = true;
    for (std::size_t i = 0; i < meshFilters.size() && i < originalMeshData.size(); ++i) {
        const MeshRenderer* const mesh = meshFilters[i];
        if (!mesh || !mesh->SharedMesh()) continue;
        Restored result =
            RestoreRaw(mesh->SharedMesh()->positions, originalMeshData[i].meshVerts, minimumVertDistanceForDamagedMesh);
        // One mesh that isn't back to stock is enough to keep the whole car marked as damaged.
        if (result.stillDamaged) repaired = false;
        WriteMesh(i, result.vertices);
        // Later hits build on the damaged copy, so it takes over the repaired vertices. They are
        // moved out only after WriteMesh has read them.
        damagedMeshData[i].meshVerts = std::move(result.vertices);
    }
    RepairWheelsPartsAndLights();
}

// The waiting form of CheckRepairRaw, with one job for each mesh. Wheels, parts and lamps are
// repaired only after the last mesh, so a cancelled repair never reaches them.
Routine QVX_Damage::CheckRepair() {
    if (!ReadyToDamage() || repaired || !repairNow) co_return;
    repairNow = false;
    repaired = true;
    const CancellationToken token = Token();
    for (std::size_t i = 0; i < meshFilters.size() && i < originalMeshData.size(); ++i) {
        const MeshRenderer* const mesh = meshFilters[i];
        if (!mesh || !mesh->SharedMesh()) continue;
        std::vector<Vec3> vertices = mesh->SharedMesh()->positions;
        std::vector<Vec3> stock = originalMeshData[i].meshVerts;
        auto job = RunJob(&RestoreJob, std::move(vertices), std::move(stock), minimumVertDistanceForDamagedMesh);
        Restored result = co_await job;
        // As in CheckDamage, no member may be touched after the wait until the token has been
        // checked.
        if (token->load()) co_return;
        if (result.stillDamaged) repaired = false;
        WriteMesh(i, result.vertices);
        damagedMeshData[i].meshVerts = std::move(result.vertices);
    }
    RepairWheelsPartsAndLights();
}

void QVX_Damage::OnFrame() {
    // Repair comes first. In the direct branch it has already put the damaged arrays back to stock
    // when CheckDamageRaw copies them, so a repair requested while a dent is waiting ends with the
    // stock shape. A repair request on a car already marked repaired starts nothing.
    if (QVX_SceneManager::mutlithreadingSupported()) {
        if (!repaired && repairNow) StartRoutine(CheckRepair());
        if (!deformed && deformingNow) StartRoutine(CheckDamage());
    } else {
        if (!repaired && repairNow) CheckRepairRaw();
        if (!deformed && deformingNow) CheckDamageRaw();
    }
}

void QVX_Damage::Save() {
    QVX_CarController* const vehicle = CarController();
    // Before Initialize there are no arrays worth saving, so the call does nothing and an existing
    // snapshot stays.
    if (!vehicle || !initialized) return;
    if (QVX_SceneManager::mutlithreadingSupported()) {
        QVX_DamageData::SaveDamage(*vehicle, saveName);
    } else {
        QVX_DamageData::SaveDamageRaw(*vehicle, saveName);
    }
}

void QVX_Damage::Load() {
    QVX_CarController* const vehicle = CarController();
    // Loading also waits for Initialize, which would otherwise overwrite the loaded arrays with
    // the stock ones.
    if (!vehicle || !initialized) return;
    if (QVX_SceneManager::mutlithreadingSupported()) {
        QVX_DamageData::LoadDamage(*vehicle, saveName);
    } else {
        QVX_DamageData::LoadDamageRaw(*vehicle, saveName);
    }
}

// Works without a vehicle and before Initialize. It removes the stored entry only, and the damage
// on the car stays as it is.
void QVX_Damage::Delete() { Prefs::Delete(saveName + std::string(QVX_DamageData::kKeySuffix)); }

}  // namespace slipline
