#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/contact.h"
#include "platform/scene/layers.h"
#include "vehicle/core/component.h"
#include "vehicle/damage/octree.h"

namespace slipline {

class MeshRenderer;
class QVX_DetachablePart;
class QVX_Light;
class QVX_WheelCollider;

/// Turns the vehicle's hard contacts into visible damage and undoes it on request. A contact pushes the body's vertices
/// in around where it struck, shifts the wheels near it (a wheel pushed too far comes off) and weakens the panels and
/// lamps in reach. Contacts only write the damaged copies of the vertex and wheel arrays; once a frame the part copies
/// them onto the meshes and wheels, on worker threads when the scene allows it, else at once. Repair brings back the
/// stock car exactly.
///
/// Each worker job gets its own copies and hands back its result, so contacts that arrive while a job runs are never
/// raced: they land in the arrays, and the next frame applies them.
class QVX_Damage : public QVX_Component {
public:
    /// Stock or damaged vertices of one mesh, mesh-local, in the mesh's order.
    struct OriginalMeshVerts {
        std::vector<Vec3> meshVerts;
        bool operator==(const OriginalMeshVerts&) const = default;
    };
    /// A wheel object's local pose.
    struct OriginalWheelPos {
        Vec3 wheelPosition;
        Quat wheelRotation;
        bool operator==(const OriginalWheelPos&) const = default;
    };
    /// The damage snapshot: stock and damaged arrays, and which lamps are broken.
    struct DamageData {
        std::vector<OriginalMeshVerts> originalMeshData;
        std::vector<OriginalMeshVerts> damagedMeshData;
        std::vector<OriginalWheelPos> originalWheelData;
        std::vector<OriginalWheelPos> damagedWheelData;
        std::vector<bool> lightData;  ///< One broken flag for each of the part's lamps.

        /// Takes the part's arrays as they are now, and each lamp's broken flag.
        void Initialize(const QVX_Damage& damage);
    };
    /// Raised by the worker jobs' cancellation: the part's own is set when it is destroyed.
    using CancellationToken = std::shared_ptr<std::atomic<bool>>;

    bool initialized = false;
    CancellationToken cancellationTokenSource;
    /// Key stem of the saved snapshot; empty: the vehicle root's name.
    std::string saveName;
    std::vector<Ref<MeshRenderer>> meshFilters;  ///< Meshes that dent.
    std::vector<Ref<QVX_Light>> lights;          ///< Lamps that break.
    std::vector<Ref<QVX_DetachablePart>> parts;  ///< Panels that loosen and come off.
    std::vector<Ref<QVX_WheelCollider>> wheels;  ///< Wheels that are pushed in and come off.
    /// Fill the four lists from what lies below the vehicle root when started.
    bool automaticInstallation = true;
    /// Only contacts with objects on these layers do damage.
    LayerMask damageFilter = LayerMask::All();
    /// m that a vertex may move from its stock place at most; also how far a wheel may be pushed before it comes off.
    /// 0 or less: no limit, and wheels stay on.
    float maximumDamage = 0.75f;
    bool processInactiveGameobjects = false;  ///< The automatic lists take inactive objects too.
    bool meshDeformation = true;
    float deformationRadius = 0.75f;  ///< m around the contact point.
    float deformationMultiplier = 1;
    /// Below this impulse (N·s / 7500) a contact does nothing.
    float minimumCollisionImpulse = 0.5f;
    /// m under which a repaired vertex or wheel counts as back in place.
    float minimumVertDistanceForDamagedMesh = 0.002f;
    std::vector<OriginalMeshVerts> originalMeshData;
    std::vector<OriginalMeshVerts> damagedMeshData;
    std::vector<OriginalWheelPos> originalWheelData;  ///< In the order of the vehicle's AllWheelColliders.
    std::vector<OriginalWheelPos> damagedWheelData;
    DamageData damageData;
    bool repairNow = false;     ///< A repair is asked for.
    bool repaired = true;       ///< Nothing is damaged since the last repair.
    bool deformingNow = false;  ///< Damage waits to be applied.
    bool deformed = false;      ///< The last damage has been applied.
    bool recalculateNormals = false;
    bool recalculateBounds = false;
    bool wheelDamage = true;
    float wheelDamageRadius = 2;  ///< m.
    float wheelDamageMultiplier = 1;
    bool wheelDetachment = true;
    bool lightDamage = true;
    float lightDamageRadius = 0.75f;  ///< m.
    float lightDamageMultiplier = 1;
    bool partDamage = true;
    float partDamageRadius = 1;  ///< m.
    float partDamageMultiplier = 1;
    Vec3 contactPoint;  ///< World space: the first point of the last contact that did damage.
    /// One for each mesh, made when the mesh is first struck.
    std::vector<std::unique_ptr<QVX_Octree>> octrees;

    QVX_Damage();

    void OnCollision(const Contact& collision);

    void Initialize();
    using QVX_Component::Initialize;
    void CheckMeshData();
    void CheckWheelData();
    void DamageMesh(float impulse);
    void DamageWheel(float impulse);
    void DamagePart(float impulse);
    /// Weakens the lamps in reach of the contact; a car without a lights part has no lamps to break.
    void DamageLight(float impulse);
    void DetachWheel(QVX_WheelCollider* wheel);
    /// Copy the damaged arrays onto the meshes and wheels: on worker threads, or at once.
    Routine CheckDamage();
    void CheckDamageRaw();
    /// Bring back the stock car: on worker threads, or at once.
    Routine CheckRepair();
    void CheckRepairRaw();
    Vec3 NearestVertexWithOctree(std::size_t meshIndex, Vec3 point);
    /// Mesh-local: the vertex nearest to a world point, by a full scan; zero for a mesh without vertices.
    static Vec3 NearestVertexRaw(const Object& trans, const MeshRenderer& mf, Vec3 point);
    void Reload() override;

    /// The snapshot under `saveName`: on worker threads or at once, as the scene allows.
    void Save();
    void Load();
    void Delete();

protected:
    bool ClaimSlot(QVX_CarController& vehicle) override;
    void OnStart() override { Initialize(); }
    void OnFrame() override;
    void OnDestroy() override;

private:
    friend struct QVX_DamageData;
    void RequestDamageFlags();
    /// The contact position of the last damaging contact, and whether there is a root to damage.
    bool ReadyToDamage();
    void WriteMesh(std::size_t index, const std::vector<Vec3>& vertices);
    void ApplyWheels();
    void RepairWheelsPartsAndLights();
    CancellationToken Token();
};

}  // namespace slipline
