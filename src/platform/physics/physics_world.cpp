/*
 * Keeps a Bullet dynamics world in step with the scene's rigidbodies and colliders, and answers
 * casts and overlap queries against it. Each body and collider is mirrored by a slot: solid
 * colliders on a body become children of that body's compound shape, while still colliders and
 * triggers get a collision object of their own. Sync carries changes from the scene to the slots
 * before a step or query; Simulate then steps, sweeps fast bodies, gathers contacts and writes
 * poses back. DispatchContacts has to follow each Simulate, since it hands on the touching pairs
 * that the next step compares with.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <span>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/object.h"

namespace slipline {
namespace {

// Conversions. Bullet's arithmetic doesn't care about handedness, so components carry over as they are.

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
// Quat takes w first, while Bullet's constructor and the conversion above take it last.
// Normalizing here keeps rounding in Bullet's matrices from building up in the scene's rotations.
Quat ToQuat(const btQuaternion& q) { return Normalized(Quat(q.w(), q.x(), q.y(), q.z())); }
btTransform Bt(const Pose& pose) { return btTransform(Bt(pose.rotation), Bt(pose.position)); }
Pose ToPose(const btTransform& t) { return {ToVec(t.getOrigin()), ToQuat(t.getRotation())}; }
// Bullet indexes a matrix by row first and glm by column first, so the two indices swap places on
// the way.
Mat3 ToMat(const btMatrix3x3& m) {
    Mat3 result;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) result[column][row] = m[row][column];
    }
    return result;
}

// Scale plays no part here: `inner` is given in `outer`'s unscaled frame. Relative undoes this, so
// Compose(frame, Relative(frame, pose)) gives `pose` back up to rounding.
Pose Compose(const Pose& outer, const Pose& inner) {
    return {outer.position + outer.rotation * inner.position, outer.rotation * inner.rotation};
}
Pose Relative(const Pose& frame, const Pose& pose) {
    const Quat back = Inverse(frame.rotation);
    return {back * (pose.position - frame.position), back * pose.rotation};
}
bool SamePose(const Pose& a, const Pose& b) {
    constexpr float kPositionTolerance = 1e-5f, kRotationTolerance = 1e-6f;
    return Distance(a.position, b.position) <= kPositionTolerance &&
           1 - std::abs(glm::dot(a.rotation, b.rotation)) <= kRotationTolerance;
}

// The two colliders may ask for different rules; the callers pass the greater enumerator of the
// two, so the result doesn't depend on which collider comes first.
float Combine(float a, float b, PhysicsMaterial::Combine rule) {
    switch (rule) {
        case PhysicsMaterial::Combine::Average: return (a + b) / 2;
        case PhysicsMaterial::Combine::Minimum: return std::min(a, b);
        case PhysicsMaterial::Combine::Multiply: return a * b;
        case PhysicsMaterial::Combine::Maximum: return std::max(a, b);
    }
    return a;
}

// A collider without a material shares one default object, which lives as long as the program, so
// the returned reference stays good in both cases.
const PhysicsMaterial& MaterialOf(const Collider& collider) {
    static const PhysicsMaterial kDefault;
    return collider.material ? *collider.material : kDefault;
}

float CombinedFriction(const Collider& a, const Collider& b) {
    const PhysicsMaterial& first = MaterialOf(a);
    const PhysicsMaterial& second = MaterialOf(b);
    return Combine(first.dynamicFriction, second.dynamicFriction,
                   std::max(first.frictionCombine, second.frictionCombine));
}

float CombinedBounciness(const Collider& a, const Collider& b) {
    const PhysicsMaterial& first = MaterialOf(a);
    const PhysicsMaterial& second = MaterialOf(b);
    return Combine(first.bounciness, second.bounciness, std::max(first.bounceCombine, second.bounceCombine));
}

enum class ShapeKind { None, Box, Sphere, Capsule, Mesh, Wheel };
// Stored as the user index of each Bullet object, to tell what its user pointer points to: a
// BodySlot or a ColliderSlot. TagOf must check it before it casts.
enum ObjectTag { kBodyTag = 1, kColliderTag = 2 };

/// Everything that, when it changes, needs the shape built again.
struct ShapeKey {
    ShapeKind kind = ShapeKind::None;
    Vec3 center;
    Vec3 size;
    float radius = 0;
    float height = 0;
    int axis = 0;
    const CollisionMesh* mesh = nullptr;
    bool convex = false;
    Vec3 scale;
    // Trigger, layer and excluded layers don't alter the geometry, but they decide which pairs may
    // exist. Having them in the key sends the collider through Sync's full path of removal and new
    // placement, which makes the broadphase ask about its pairs afresh.
    bool trigger = false;
    int layer = 0;
    std::uint32_t excluded = 0;
    // A mesh is compared by its pointer alone, so a change that leaves the pointer and the other
    // values as they were shows up only through this number.
    std::uint32_t version = 0;

    bool operator==(const ShapeKey&) const = default;
};

struct BodySlot;
// Storage that a triangle mesh shape reads from for as long as it lives: Bullet's index array
// keeps pointers into these vectors and doesn't copy them. Neither vector may grow once `array` is
// made.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    btTriangleInfoMap edges;
};

// The mirror of one registered collider. A slot is held by pointer and doesn't move, because its
// shape, its own collision object and its body's child list all point back to it. `body` is null
// for a still collider; a solid one on a body then lives in that body's compound, and a trigger on
// a body has an object of its own that follows the body.
struct ColliderSlot {
    PhysicsWorld::Impl* impl = nullptr;
    int index = -1;
    Collider* collider = nullptr;  ///< Good while registered.
    // Grows with creation as its use here assumes: it orders children, contact pairs and query
    // results, so that none of them depends on memory addresses or on which slot was reused.
    std::uint64_t generation = 0;
    ShapeKey key;
    BodySlot* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    /// For a static collider or a trigger: its own object in the world.
    std::unique_ptr<btCollisionObject> object;
    /// The shape's pose in its body's object frame (unscaled), or in the world when static.
    Pose relative;
    // The version that `relative` was worked out from. All bits set marks it as out of date, so
    // that UpdateRelativePose computes it anew.
    std::uint32_t poseVersion = ~0u;
    // Place in the body's compound, or -1 outside one. It is renumbered on each rebuild, so it
    // mustn't be kept across one.
    int childIndex = -1;
    float volume = 0;
    bool convex = true;

    bool InCompound() const { return body && !key.trigger; }
};

// The mirror of one registered rigidbody. Bullet places a body by its centre of mass while the
// scene places it by its object's origin; `centerOfMass` is the link between the two, and
// ObjectPose and PlaceBody are where one is turned into the other. Changing `centerOfMass` without
// placing the body again would shift the object.
struct BodySlot {
    int index = -1;
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> children;  ///< Solid ones, in the compound's order.
    // `rebuild` asks for a new compound, `posesChanged` only for new child transforms in the one
    // there is. Both are worked off in Sync, and a rebuild covers the second as well.
    bool rebuild = true;
    bool posesChanged = false;
    bool inWorld = false;
    bool kinematic = false;
    Vec3 centerOfMass;  ///< In the object's unscaled frame.
    Vec3 inertia{1, 1, 1};
    // The object's world pose version right after this code last wrote or read it. A different
    // number means that something else has moved the object since, which is what Teleport,
    // BeginStep and Interpolate test.
    std::uint32_t writtenVersion = 0;
    int depth = 0;
    Pose previous, current;  ///< Object poses of the last two steps, for drawing between them.
    float sweepRadius = 0;   ///< Of the sphere that a continuous body sweeps; 0 for a discrete one.
    // Set by MoveTo on a kinematic body and held until the next step uses them; WriteBack clears
    // them once the object has its new pose.
    std::optional<Vec3> targetPosition;
    std::optional<Quat> targetRotation;
    // Before the solver ran, for the contacts' relative velocity.
    Vec3 velocityBefore, angularBefore, centerBefore;
};

ColliderSlot* SlotOf(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderSlot*>(shape->getUserPointer()) : nullptr;
}

// Finds the collider behind a contact. Inside a concave mesh the wrapper's shape is a passing
// triangle with no user pointer, so the search climbs to the mesh above it; a compound's child is
// found at once, as it carries its slot itself.
ColliderSlot* LeafSlot(const btCollisionObjectWrapper* wrap) {
    for (; wrap; wrap = wrap->m_parent) {
        if (ColliderSlot* const slot = SlotOf(wrap->getCollisionShape())) return slot;
    }
    return nullptr;
}

bool IsDynamic(const BodySlot* body) { return body && !body->kinematic; }

/// How far a body's child shape reaches from the body's centre of mass along a direction in the body's frame. A box
/// around all the children would reach too far: a pitched car's cabin height at its nose.
float Reach(const BodySlot& body, const ColliderSlot& child, const btVector3& direction) {
    // The child must be in the compound at this point: `childIndex` is used unchecked. Child
    // transforms are relative to the centre of mass, so the distance returned is measured from
    // there.
    const btTransform& frame = body.compound->getChildTransform(child.childIndex);
    if (child.convex) {
        const auto& shape = static_cast<const btConvexShape&>(*child.shape);
        // The direction is turned into the child's own frame, where Bullet finds the farthest
        // vertex, and that vertex is brought back into the body's frame before it is measured.
        return (frame * shape.localGetSupportingVertex(frame.getBasis().transpose() * direction)).dot(direction);
    }
    btVector3 low, high;
    child.shape->getAabb(frame, low, high);
    float reach = 0;
    // For a concave shape its box stands in: on each axis the corner further along the direction
    // is taken. With low -1, high 3 and a direction component of -0.5, the choice is between 0.5
    // and -1.5, so that axis adds 0.5.
    for (int axis = 0; axis < 3; ++axis) reach += std::max(direction[axis] * low[axis], direction[axis] * high[axis]);
    return reach;
}

/// m: how far inside a surface a continuous body's sweep holds it.
constexpr float kHeldDepth = 0.01f;

}  // namespace

// The broadphase asks this about pairs of objects; compounds' children are asked about in ChildPairAllowed.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : self(owner) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet then refreshes only the boxes of active objects. Code here that moves an object
        // by hand has to call updateSingleAabb itself, or the broadphase goes on finding it at its
        // old place.
        world.setForceUpdateAllAabbs(false);
        // World gravity stays at zero; Sync gives each body its own, depending on its
        // `useGravity`.
        world.setGravity(btVector3(0, 0, 0));
        // Every overlap is undone apart from the velocities, so that nothing bounces off a wall it sank into.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        // All bits set: at first each layer collides with each other layer.
        layerMatrix.fill(~0u);
    }
    // Members are destroyed in reverse order, so the slots below would go before `world` does.
    // Taking their objects out first keeps the world from reaching for freed objects in its own
    // destructor.
    ~Impl() {
        for (auto& slot : colliders) {
            if (slot && slot->object) world.removeCollisionObject(slot->object.get());
        }
        for (auto& body : bodies) {
            if (body && body->inWorld) world.removeRigidBody(body->rigid.get());
        }
    }

    bool Collide(const ColliderSlot& a, const ColliderSlot& b) const;

    // Structure
    BodySlot* OwnerOf(const Collider& collider) const;
    ShapeKey Describe(const ColliderSlot& slot) const;
    void BuildShape(ColliderSlot& slot);
    void RemoveOwnObject(ColliderSlot& slot);
    /// A static collider or a trigger gets an object of its own in the world.
    void PlaceOwnObject(ColliderSlot& slot);
    void RebuildCompound(BodySlot& body);
    void UpdateMass(BodySlot& body);
    void Sync(bool inStep);
    void UpdateRelativePose(ColliderSlot& slot);
    void Teleport(BodySlot& body);
    void PlaceBody(BodySlot& body, const Pose& objectPose, bool keepMotion);
    Pose ObjectPose(const BodySlot& body) const;
    Pose ShapePose(const ColliderSlot& slot) const;
    btTransform ShapeTransform(const ColliderSlot& slot) const;
    void ApplySettings(BodySlot& body);
    void AddToWorld(BodySlot& body);
    void RemoveFromWorld(BodySlot& body);
    void Detach(ColliderSlot& slot);

    // Step
    void Damp(float dt);
    void RunWheels(float dt);
    void SweepFastBodies();
    /// Sweeps a sphere and hands each collider's first touch to `visit`, in no particular order.
    template <class Visit>
    void SweepSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance, const CastFilter& filter,
                     Visit&& visit);
    /// A body that its sweep held at a surface meets it: the approach is stopped, and the pair touches.
    void Meet(BodySlot& body, const RaycastHit& hit);
    void CollectContacts();
    void WriteBack();

    // Casts
    template <class Visit>
    void ForEachShape(btCollisionObject* object, const CastFilter& filter, Visit&& visit);
    bool Accept(const ColliderSlot& slot, const CastFilter& filter) const;
    bool Contains(const ColliderSlot& slot, const btTransform& transform, Vec3 point) const;
    /// The nearest hit of a ray on one shape, within `maxDistance`.
    bool RayShape(const ColliderSlot& slot, const btTransform& transform, Vec3 origin, Vec3 direction,
                  float maxDistance, const CastFilter& filter, float& distance, Vec3& normal) const;
    bool Overlaps(const btConvexShape& query, const btTransform& queryTransform, const ColliderSlot& slot,
                  const btTransform& transform) const;
    void Overlap(const btConvexShape& query, const btTransform& transform, const CastFilter& filter,
                 std::vector<Collider*>& found);

    // Null for a collider that isn't registered, whose index is -1, and for an index whose slot
    // has been emptied.
    ColliderSlot* Slot(const Collider& collider) const {
        return collider.slot_ >= 0 && collider.slot_ < static_cast<int>(colliders.size())
                   ? colliders[collider.slot_].get()
                   : nullptr;
    }
    BodySlot* Slot(const Rigidbody& body) const {
        return body.slot_ >= 0 && body.slot_ < static_cast<int>(bodies.size()) ? bodies[body.slot_].get() : nullptr;
    }
    btRigidBody* Rigid(const Rigidbody& body) const {
        BodySlot* const slot = Slot(body);
        return slot ? slot->rigid.get() : nullptr;
    }

    PhysicsWorld& self;
    // The order of these members matters: each one is handed pointers to those above it, and
    // `world` uses them until it is destroyed.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    // Shape of a body that has no solid collider, since a Bullet body must have one. It carries no
    // user pointer, so SlotOf finds nothing behind it.
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<BodySlot>> bodies;
    // Indices emptied by Remove, for Add to use again. The vector itself doesn't shrink, so the
    // other components keep their indices.
    std::vector<int> freeBodies;
    std::vector<BodySlot*> bodyOrder;  ///< Parents before the bodies below them.
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<int> freeColliders;
    std::vector<Ref<WheelCollider>> wheels;
    // One row of bits a layer; bit `b` of row `a` says whether the two collide.
    // IgnoreLayerCollision keeps it symmetric, which lets LayersCollide read one row only.
    std::array<std::uint32_t, kLayerCount> layerMatrix{};

    // Contacts, kept from step to step without allocating once warm.
    struct PointRecord {
        std::uint64_t first = 0, second = 0;
        ColliderSlot* a = nullptr;  ///< The collider of `first`.
        ColliderSlot* b = nullptr;
        Contact::Point point;  ///< As `first` sees it.
        Vec3 impulse;          ///< On `first`.
    };
    // All points of two colliders in one step, taken together. The colliders are held through Ref
    // because listeners may destroy them between the step and the delivery of its events, or
    // before the end event a step later.
    struct Pair {
        std::uint64_t first = 0, second = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        bool touching = false;
        Vec3 impulse;
        Vec3 relativeVelocity;  ///< b's minus a's.
        // A range in `points` of the step that made the pair. It means nothing once the pair has
        // moved on to `touched`, which is why end events carry no points.
        std::size_t pointBegin = 0, pointCount = 0;
    };
    enum class EventKind { Begin, Stay, End };
    struct Event {
        EventKind kind;
        bool trigger;
        std::size_t pair;  ///< Into `pairs`, or into `touched` for an end.
    };
    std::vector<PointRecord> points;
    std::vector<PointRecord> sweptPoints;  ///< Where sweeps held bodies in this step.
    std::vector<Pair> pairs;
    std::vector<Pair> touched;  ///< Touching in the last step, sorted.
    std::vector<Pair> nextTouched;
    std::vector<Event> events;
    std::vector<Contact::Point> eventPoints;
    // Filled again for each delivery, so a listener that wants to keep the contact has to copy it.
    Contact scratchContact;

    // Casts
    std::vector<btCollisionObject*> candidates;
    std::vector<std::pair<Rigidbody*, WheelCollider*>> wheelGroups;
    std::vector<WheelCollider*> wheelBatch;
};

namespace {

// Bullet asks this for children of compounds, whose layers may differ from one child to the next.
// A shape without a slot has no rule to break, so its pair is let through.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderSlot* const first = SlotOf(a);
    const ColliderSlot* const second = SlotOf(b);
    return !first || !second || first->impl->Collide(*first, *second);
}

// Bullet calls this when a contact point is added to a pair of which at least one object has the
// custom material flag, which all objects made here have. It sets friction and bounce for the two
// colliders and leaves their slot indices in the point, where CollectContacts finds them after the
// solver has run.
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapA, int /*partA*/, int /*indexA*/,
                    const btCollisionObjectWrapper* wrapB, int partB, int indexB) {
    const ColliderSlot* const a = LeafSlot(wrapA);
    const ColliderSlot* const b = LeafSlot(wrapB);
    // A concave mesh is always the second object of its pairs. Its inner edges mustn't kick what slides over them.
    if (wrapB->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
        wrapB->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        // The function expects the triangle's wrapper first, followed by the other one, and the
        // part and index of that triangle. This must come before the part numbers are overwritten
        // below.
        btAdjustInternalEdgeContacts(point, wrapB, wrapA, partB, indexB,
                                     BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED);
    }
    if (a && b && a->collider && b->collider) {
        point.m_combinedFriction = CombinedFriction(*a->collider, *b->collider);
        point.m_combinedRestitution = CombinedBounciness(*a->collider, *b->collider);
    }
    // The part numbers are free once the edge is adjusted: they now name the two colliders.
    point.m_partId0 = a ? a->index : -1;
    point.m_partId1 = b ? b->index : -1;
    return true;
}

/// Bullet's hooks are plain function pointers; these read all they need from the shapes, so every world shares them.
void InstallCallbacks() {
    gContactAddedCallback = OnContactAdded;
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
}

struct TagView {
    BodySlot* body = nullptr;
    ColliderSlot* collider = nullptr;
};

// Gives the body as well for a trigger that rides on one. An object without one of the two tags
// gives an empty view, so callers test both fields.
TagView TagOf(const btCollisionObject* object) {
    if (!object) return {};
    if (object->getUserIndex() == kBodyTag) return {static_cast<BodySlot*>(object->getUserPointer()), nullptr};
    if (object->getUserIndex() == kColliderTag) {
        auto* const slot = static_cast<ColliderSlot*>(object->getUserPointer());
        return {slot->body, slot};
    }
    return {};
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const TagView first = TagOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const TagView second = TagOf(static_cast<btCollisionObject*>(b->m_clientObject));
    // A body never meets the triggers that ride on it, nor itself.
    if (first.body && first.body == second.body) return false;
    // Both are single colliders, so the full test with layers is possible here. Where one side is
    // a compound, its children may lie on different layers and only the coarse question of
    // movement can be settled now.
    if (first.collider && second.collider) return impl->Collide(*first.collider, *second.collider);
    const bool firstMoves = IsDynamic(first.body) || (first.collider && first.collider->key.trigger && first.body);
    const bool secondMoves = IsDynamic(second.body) || (second.collider && second.collider->key.trigger && second.body);
    // Of two objects that both stay put as far as the solver is concerned, such as a kinematic
    // body and a wall, the pair is dropped. A trigger on either side keeps the pair, so a
    // kinematic body can still set one off.
    return firstMoves || secondMoves || (first.collider && first.collider->key.trigger) ||
           (second.collider && second.collider->key.trigger);
}

// The one rule for whether two colliders may meet, used by the broadphase, the narrowphase and the
// sweep's impact. Two still colliders never meet, even if one is a trigger. Solid pairs need a
// dynamic body on at least one side; with a trigger a kinematic body will do.
bool PhysicsWorld::Impl::Collide(const ColliderSlot& a, const ColliderSlot& b) const {
    if (!a.collider || !b.collider) return false;
    if (a.body && a.body == b.body) return false;
    const bool trigger = a.key.trigger || b.key.trigger;
    if (!a.body && !b.body) return false;
    if (!trigger && !IsDynamic(a.body) && !IsDynamic(b.body)) return false;
    const int layerA = a.key.layer, layerB = b.key.layer;
    // One refusal is enough: the layer matrix, a's excluded layers or b's. With b on layer 4, a's
    // bit 4 being set ends it, whatever b says about a.
    return self.LayersCollide(layerA, layerB) && !(a.key.excluded >> layerB & 1) && !(b.key.excluded >> layerA & 1);
}

// Structure

BodySlot* PhysicsWorld::Impl::OwnerOf(const Collider& collider) const {
    Rigidbody* const body = collider.AttachedRigidbody();
    return body ? Slot(*body) : nullptr;
}

// Starts from the present key so that `kind`, fixed when the collider was added, carries over.
// Only the fields of that kind are filled in and the others stay at their defaults, so they can't
// cause a false difference. The casts rely on `kind`, which Add found by dynamic_cast.
ShapeKey PhysicsWorld::Impl::Describe(const ColliderSlot& slot) const {
    const Collider& collider = *slot.collider;
    ShapeKey key = slot.key;
    key.scale = collider.object.WorldScale();
    key.trigger = collider.isTrigger;
    key.layer = collider.object.Layer();
    key.excluded = collider.excludeLayers.bits;
    key.version = collider.shapeVersion_;
    switch (key.kind) {
        case ShapeKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            key.center = box.center;
            key.size = box.size;
            break;
        }
        case ShapeKind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            key.center = sphere.center;
            key.radius = sphere.radius;
            break;
        }
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            key.center = capsule.center;
            key.radius = capsule.radius;
            key.height = capsule.height;
            key.axis = static_cast<int>(capsule.direction);
            break;
        }
        case ShapeKind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            key.mesh = mesh.mesh.get();
            key.convex = mesh.convex;
            break;
        }
        case ShapeKind::Wheel: key.center = static_cast<const WheelCollider&>(collider).center; break;
        case ShapeKind::None: break;
    }
    return key;
}

// Builds the shape from `slot.key` alone, apart from asking `slot.body` whether a mesh moves; both
// have to be up to date first. The old shape is destroyed here, so the slot must already be out of
// its compound and have no object in the world, which Sync sees to. The result may be no shape at
// all, for a wheel or an empty mesh, and the rest of the code checks for that.
void PhysicsWorld::Impl::BuildShape(ColliderSlot& slot) {
    constexpr float kThinnest = 1e-4f;
    constexpr float kMeshMargin = 0.01f;
    const ShapeKey& key = slot.key;
    const Vec3 scale = glm::abs(key.scale);
    // The shape goes before the data it points into.
    slot.shape.reset();
    slot.mesh.reset();
    slot.convex = true;
    slot.volume = 0;
    switch (key.kind) {
        case ShapeKind::Box: {
            // A size of zero or below, or a mirrored scale, still gives a box with a positive
            // extent on each axis.
            const Vec3 half = glm::max(glm::abs(key.size) * scale / 2.f, Vec3(kThinnest));
            auto box = std::make_unique<btBoxShape>(Bt(half));
            // The margin is rounded off the inside, so the box keeps its outer size, but it has to
            // stay well below the thinnest half. A half size of 0.1 gives 0.02; from 0.2 upwards
            // the limit of 0.04 applies.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            slot.volume = 8 * half.x * half.y * half.z;
            slot.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            // A sphere can't be stretched, so the largest scale counts: radius 0.5 under a scale
            // of (1, 2, 1) becomes 1.
            const float radius = std::max(key.radius * std::max({scale.x, scale.y, scale.z}), kThinnest);
            slot.shape = std::make_unique<btSphereShape>(radius);
            slot.volume = 4.f / 3 * kPi * radius * radius * radius;
            break;
        }
        case ShapeKind::Capsule: {
            const int axis = key.axis;
            const float along = scale[axis];
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(key.radius * across, kThinnest);
            // `height` includes both caps, while Bullet wants the part between them. Height 2 and
            // radius 0.5 leave 1; a capsule lower than its own diameter leaves 0 and becomes a
            // sphere.
            const float straight = std::max(key.height * along - 2 * radius, 0.f);
            if (axis == 0) slot.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            if (axis == 1) slot.shape = std::make_unique<btCapsuleShape>(radius, straight);
            if (axis == 2) slot.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            slot.volume = kPi * radius * radius * (straight + 4.f / 3 * radius);
            break;
        }
        case ShapeKind::Mesh: {
            const CollisionMesh* const mesh = key.mesh;
            // No shape is left in this case: the collider keeps its slot but has no part in
            // collisions or casts.
            if (!mesh || mesh->vertices.empty()) break;
            // Bullet's triangle mesh shape is for things that the solver doesn't move, so under a
            // dynamic body the mesh has to become convex.
            const bool moving = slot.body && !slot.body->kinematic;
            if (key.convex || moving) {
                if (!key.convex)
                    Log::Warning("{}: a moving body's mesh is wrapped in its hull", slot.collider->Describe());
                auto hull = std::make_unique<btConvexHullShape>();
                // The signed scale is used, not its absolute value, so that a mirrored object gets
                // a mirrored hull. `false` puts off working out the box, which is done once after
                // the last point.
                for (const Vec3& vertex : mesh->vertices) hull->addPoint(Bt(vertex * key.scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(kMeshMargin);
                slot.shape = std::move(hull);
            } else {
                const auto vertexCount = static_cast<std::uint32_t>(mesh->vertices.size());
                auto data = std::make_unique<MeshData>();
                for (const Vec3& vertex : mesh->vertices) {
                    const Vec3 scaled = vertex * key.scale;
                    data->vertices.insert(data->vertices.end(), {scaled.x, scaled.y, scaled.z});
                }
                // Incomplete triples at the end are left out: 7 indices give 2 triangles. A
                // triangle that names a vertex beyond the list is dropped on its own, as Bullet
                // would read past the array with it.
                for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    const std::uint32_t* const triangle = &mesh->indices[i];
                    if (triangle[0] >= vertexCount || triangle[1] >= vertexCount || triangle[2] >= vertexCount)
                        continue;
                    data->indices.insert(
                        data->indices.end(),
                        {static_cast<int>(triangle[0]), static_cast<int>(triangle[1]), static_cast<int>(triangle[2])});
                }
                // Not one usable triangle: `data` is freed on the way out and the slot stays
                // without a shape.
                if (data->indices.empty()) break;
                data->array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * sizeof(int),
                    static_cast<int>(vertexCount), data->vertices.data(), 3 * sizeof(btScalar));
                auto triangles = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
                // Works out for each edge how its two triangles meet; OnContactAdded uses this to
                // turn contact normals at inner edges.
                btGenerateInternalEdgeInfo(triangles.get(), &data->edges);
                slot.shape = std::move(triangles);
                // Only the pointer moves, so the addresses that the shape holds stay good. The
                // slot now owns both.
                slot.mesh = std::move(data);
                // From here on this flag guards each cast to btConvexShape.
                slot.convex = false;
            }
            btVector3 low, high;
            slot.shape->getAabb(btTransform::getIdentity(), low, high);
            const Vec3 extent = ToVec(high - low);
            // The volume of the box around the mesh, not of the mesh itself. It only serves
            // UpdateMass as a weight among a body's children.
            slot.volume = extent.x * extent.y * extent.z;
            break;
        }
        case ShapeKind::Wheel:
        case ShapeKind::None: break;
    }
    // The way back from a Bullet shape to its collider, read by SlotOf.
    if (slot.shape) slot.shape->setUserPointer(&slot);
}

// ToWorldPoint applies the object's scale to the centre, so the pose itself needs none; the shape
// has its scale built into its size. Kinds without a centre use zero, the object's origin.
Pose PhysicsWorld::Impl::ShapePose(const ColliderSlot& slot) const {
    const Object& object = slot.collider->object;
    return {object.ToWorldPoint(slot.key.center), object.Rotation()};
}

// Takes the transform that Bullet works with where there is one, because the object may be drawn
// between two steps and be somewhere else. Only a collider without a place in the world is
// answered from its object.
btTransform PhysicsWorld::Impl::ShapeTransform(const ColliderSlot& slot) const {
    if (slot.InCompound() && slot.childIndex >= 0 && slot.body->compound) {
        return slot.body->rigid->getWorldTransform() * slot.body->compound->getChildTransform(slot.childIndex);
    }
    if (slot.object) return slot.object->getWorldTransform();
    return Bt(ShapePose(slot));
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderSlot& slot) {
    if (slot.object) world.removeCollisionObject(slot.object.get());
    slot.object.reset();
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderSlot& slot) {
    RemoveOwnObject(slot);
    // A solid collider on a body belongs in the compound; an object of its own would make it
    // collide twice.
    if (!slot.shape || (slot.body && !slot.key.trigger)) return;
    slot.object = std::make_unique<btCollisionObject>();
    slot.object->setUserIndex(kColliderTag);
    slot.object->setUserPointer(&slot);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Overlaps are still found and reported, but the solver doesn't push anything apart.
    if (slot.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    slot.object->setCollisionFlags(flags);
    slot.object->setCollisionShape(slot.shape.get());
    // On a body the place comes from the simulated body and `slot.relative`, so UpdateRelativePose
    // must have run before.
    slot.object->setWorldTransform(slot.body ? btTransform(Bt(Compose(ObjectPose(*slot.body), slot.relative)))
                                             : Bt(ShapePose(slot)));
    // Triggers that ride on a body move every step; still colliders are only looked at by what moves.
    slot.object->forceActivationState(slot.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(slot.object.get());
}

// Brings `relative` up to date at the lowest cost: first versions are compared, then poses, and
// only a real change reaches Bullet. A child of a compound just marks its body, and Sync moves all
// such children at once. A trigger on a body needs nothing more, as the last part of Sync places
// it anyway.
void PhysicsWorld::Impl::UpdateRelativePose(ColliderSlot& slot) {
    // The sum of local versions between the collider and its body changes whenever the pose between them may have.
    std::uint32_t version = 0;
    // The body's own object is left out of the sum. Its motion changes from step to step and
    // carries the collider along without altering the pose between them.
    const Object* const top = slot.body ? &slot.body->body->object : nullptr;
    for (const Object* object = &slot.collider->object; object && object != top; object = object->Parent()) {
        version += object->LocalPoseVersion();
    }
    if (!slot.body) version = slot.collider->object.WorldPoseVersion();
    if (version == slot.poseVersion) return;
    slot.poseVersion = version;
    const Pose pose = ShapePose(slot);
    const Pose relative = slot.body ? Relative(slot.body->body->object.WorldPose(), pose) : pose;
    if (SamePose(relative, slot.relative)) return;
    slot.relative = relative;
    if (slot.InCompound()) {
        slot.body->posesChanged = true;
    } else if (slot.object && !slot.body) {
        slot.object->setWorldTransform(Bt(relative));
        world.updateSingleAabb(slot.object.get());
    }
}

// Takes the collider off its body. The compound holds plain pointers to its children's shapes, so
// it is rebuilt at once, before the caller destroys or replaces the shape. A trigger isn't in the
// child list and only loses its link.
void PhysicsWorld::Impl::Detach(ColliderSlot& slot) {
    if (!slot.body) return;
    BodySlot& body = *slot.body;
    if (std::erase(body.children, &slot)) {
        body.rebuild = true;
        RebuildCompound(body);
    }
    slot.body = nullptr;
    slot.childIndex = -1;
}

// Shares the body's mass out among its solid children by volume and derives the centre of mass and
// the inertia from that, unless the component sets its own. It changes only the slot:
// ApplySettings passes the inertia to Bullet, and the body has to be placed again for the new
// centre.
void PhysicsWorld::Impl::UpdateMass(BodySlot& body) {
    const Rigidbody& component = *body.body;
    const float mass = std::max(component.Mass(), 1e-7f);
    float volume = 0;
    for (const ColliderSlot* child : body.children) volume += child->volume;

    Vec3 center{};
    if (volume > 0) {
        // The mean of the children's positions, weighted by volume. Volumes 1 and 3 at x = 0 and x
        // = 4 give 0 + 4 * 0.75 = 3. Without any volume the centre is the object's origin.
        for (const ColliderSlot* child : body.children) center += child->relative.position * (child->volume / volume);
    }
    if (component.centerOfMass_) center = *component.centerOfMass_;

    Mat3 tensor{0};
    if (volume > 0) {
        for (const ColliderSlot* child : body.children) {
            const float share = mass * child->volume / volume;
            btVector3 local;
            if (child->convex) {
                child->shape->calculateLocalInertia(share, local);
            } else {
                btVector3 low, high;
                child->shape->getAabb(btTransform::getIdentity(), low, high);
                const btVector3 size = high - low;
                // The inertia of a solid box of the mesh's size, as a concave shape has none of
                // its own in Bullet. A share of 12 and a size of (2, 1, 1) give (2, 5, 5).
                local = share / 12 *
                        btVector3(size.y() * size.y() + size.z() * size.z(), size.x() * size.x() + size.z() * size.z(),
                                  size.x() * size.x() + size.y() * size.y());
            }
            const Mat3 axes = glm::mat3_cast(child->relative.rotation);
            const Vec3 offset = child->relative.position - center;
            // The child's inertia is turned into the body's axes, then moved from the child's
            // centre to the body's by the parallel axis theorem. A share of 2 at an offset of (3,
            // 0, 0) adds nothing about x and 2 * 9 = 18 about y and z.
            tensor +=
                axes * Mat3(ToVec(local).x, 0, 0, 0, ToVec(local).y, 0, 0, 0, ToVec(local).z) * glm::transpose(axes) +
                share * (Dot(offset, offset) * Mat3(1) - glm::outerProduct(offset, offset));
        }
    }
    // Bullet takes a body's inertia as three values along its own axes, so only the diagonal goes
    // on. A body without volume gets its mass on each axis.
    Vec3 inertia = volume > 0 ? Vec3(tensor[0][0], tensor[1][1], tensor[2][2]) : Vec3(mass);
    if (component.inertia_) inertia = *component.inertia_;
    body.centerOfMass = center;
    // Kept above zero because the values are inverted later.
    body.inertia = glm::max(inertia, Vec3(1e-7f));
}

// Builds the compound anew from `children` and puts the body back so that its object doesn't move,
// though the centre of mass may. The order is strict: the object's pose has to be read with the
// old centre, before UpdateMass replaces it. It leaves both change marks cleared.
void PhysicsWorld::Impl::RebuildCompound(BodySlot& body) {
    const Pose objectPose = ObjectPose(body);
    const Vec3 oldCenter = ToVec(body.rigid->getCenterOfMassPosition());
    UpdateMass(body);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.children.size()));
    for (ColliderSlot* child : body.children) {
        child->childIndex = compound->getNumChildShapes();
        // Children are placed relative to the centre of mass, since that is where Bullet has the
        // body's origin.
        compound->addChildShape(Bt(Pose{child->relative.position - body.centerOfMass, child->relative.rotation}),
                                child->shape.get());
    }
    body.rigid->setCollisionShape(body.children.empty() ? static_cast<btCollisionShape*>(&emptyShape) : compound.get());
    // The previous compound is destroyed here, after the body has been given its new shape.
    body.compound = std::move(compound);
    body.rebuild = false;
    body.posesChanged = false;
    ApplySettings(body);
    PlaceBody(body, objectPose, true);
    const Vec3 newCenter = ToVec(body.rigid->getCenterOfMassPosition());
    // Bullet's linear velocity is that of the centre of mass, so moving the centre in a spinning
    // body has to change it, or the body's points would speed up or slow down. A spin of (0, 2, 0)
    // and a shift of (1, 0, 0) add (0, 0, -2).
    body.rigid->setLinearVelocity(body.rigid->getLinearVelocity() +
                                  body.rigid->getAngularVelocity().cross(Bt(newCenter - oldCenter)));
    if (body.inWorld && body.rigid->getBroadphaseHandle()) {
        // Pairs that the broadphase holds cache collision algorithms made for the old children.
        // Dropping those makes Bullet set them up again for the new compound.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.rigid->getBroadphaseHandle(), &dispatcher);
        world.updateSingleAabb(body.rigid.get());
    }
}

// Passes the component's settings on to Bullet. It runs for each body in each step, so fields that
// game code changes directly are picked up without a notice. For the same reason it has to leave
// an unchanged body alone: one that sleeps goes on sleeping.
void PhysicsWorld::Impl::ApplySettings(BodySlot& body) {
    const Rigidbody& component = *body.body;
    btRigidBody& rigid = *body.rigid;
    const bool kinematic = component.IsKinematic();
    // Bullet sorts a body into static or moving as it enters the world, so it re-enters with its new flags and mass.
    const bool reenter = kinematic != body.kinematic && body.inWorld;
    if (reenter) RemoveFromWorld(body);
    body.kinematic = kinematic;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    if (kinematic) {
        // Bullet treats a body with mass zero as immovable by the solver, which is what a
        // kinematic one needs.
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setMassProps(std::max(component.Mass(), 1e-7f), Bt(body.inertia));
        // The state that keeps a kinematic body awake is taken back once it is dynamic, so that it
        // can fall asleep like the others.
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
    }
    rigid.updateInertiaTensor();
    if (reenter) AddToWorld(body);
    // Bullet sweeps only convex bodies, so a continuous body's sweep is ours: a sphere inside its shape, whenever a
    // step moves it more than half its thinnest size.
    body.sweepRadius = 0;
    if (component.collisionDetection == Rigidbody::Detection::Continuous && body.compound && !body.children.empty()) {
        btVector3 low, high;
        body.compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        // A compound of size 1 by 2 by 4 gets 0.4, a sphere that fits inside its thinnest side of
        // 1.
        body.sweepRadius = 0.4f * size[size.minAxis()];
    }
    // Bits 0 to 2 of the constraints lock movement along x, y and z, bits 3 to 5 turning about
    // them. A locked axis gets factor 0.
    const auto locked = [&](int bit) { return (component.constraints >> bit & 1) ? 0.f : 1.f; };
    const btVector3 moves(locked(0), locked(1), locked(2)), turns(locked(3), locked(4), locked(5));
    rigid.setLinearFactor(moves);
    rigid.setAngularFactor(turns);
    // The factors only scale what changes a velocity; a locked axis also loses what it already had.
    if (!kinematic) {
        rigid.setLinearVelocity(rigid.getLinearVelocity() * moves);
        rigid.setAngularVelocity(rigid.getAngularVelocity() * turns);
    }
}

// From the centre of mass back to the object's origin. With a centre of (0, -0.5, 0) on an upright
// body, a centre at height 1 means an object at 1.5.
Pose PhysicsWorld::Impl::ObjectPose(const BodySlot& body) const {
    const Pose center = ToPose(body.rigid->getWorldTransform());
    return {center.position - center.rotation * body.centerOfMass, center.rotation};
}

// The reverse of ObjectPose: places the body so that its object has the given pose. A dynamic body
// keeps its velocity in either case; `keepMotion` matters only for a kinematic one, which
// otherwise loses the velocity of its last move. The world inertia depends on the rotation, so it
// is updated as well.
void PhysicsWorld::Impl::PlaceBody(BodySlot& body, const Pose& objectPose, bool keepMotion) {
    const btTransform transform =
        Bt(Pose{objectPose.position + objectPose.rotation * body.centerOfMass, objectPose.rotation});
    body.rigid->setCenterOfMassTransform(transform);
    if (!keepMotion && body.kinematic) {
        body.rigid->setLinearVelocity(btVector3(0, 0, 0));
        body.rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    body.rigid->updateInertiaTensor();
    if (body.inWorld) world.updateSingleAabb(body.rigid.get());
}

void PhysicsWorld::Impl::AddToWorld(BodySlot& body) {
    if (body.inWorld) return;
    // Must be set before the body enters, since Bullet would otherwise replace its gravity with
    // the world's, which is zero.
    body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(body.rigid.get());
    body.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodySlot& body) {
    if (!body.inWorld) return;
    world.removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

// Moves the body to where its object was put by something other than this code. A pose written by
// WriteBack or Interpolate matches `writtenVersion` and is passed over, so the drawn in-between
// pose doesn't leak into the simulation.
void PhysicsWorld::Impl::Teleport(BodySlot& body) {
    Object& object = body.body->object;
    const std::uint32_t version = object.WorldPoseVersion();
    if (version == body.writtenVersion) return;
    body.writtenVersion = version;
    const Pose pose = object.WorldPose();
    // The version also rises when the object is written with the pose it has, or a parent is; that
    // mustn't wake a sleeping body.
    if (SamePose(pose, ObjectPose(body))) return;
    // The drawn pose still starts from the last step's, so that a pose written in each step (a remote car's) is
    // drawn moving smoothly.
    PlaceBody(body, pose, false);
    if (!body.kinematic) body.rigid->activate(true);
}

// Brings the slots in line with the scene. Shapes and owners come first, then the order of bodies
// and their settings, then child poses, compounds and gravity, and last the triggers, which need
// their bodies' final poses. With `inStep` it looks at each collider and body; without it, it
// returns at once unless something was added or removed or marked changed.
void PhysicsWorld::Impl::Sync(bool inStep) {
    // Between steps only what was added, removed or marked changed is brought up to date.
    if (!inStep && !self.structureChanged_) return;
    const bool restructure = std::exchange(self.structureChanged_, false);

    // Shapes and owners.
    for (auto& owned : colliders) {
        ColliderSlot* const slot = owned.get();
        if (!slot || slot->key.kind == ShapeKind::Wheel) continue;
        // Owners are looked up again only after a structural change, since that is when a collider
        // can gain or lose its body.
        BodySlot* const owner = restructure ? OwnerOf(*slot->collider) : slot->body;
        const ShapeKey key = Describe(*slot);
        const bool reshaped = key != slot->key;
        const bool moved = owner != slot->body;
        if (!reshaped && !moved) continue;
        // The old shape leaves the compound and the world while it still exists. Only then are the
        // key and owner replaced, which BuildShape reads.
        Detach(*slot);
        RemoveOwnObject(*slot);
        slot->key = key;
        slot->body = owner;
        slot->poseVersion = ~0u;
        // A concave mesh becomes its hull when it starts to move, and turns back when it stops.
        if (reshaped || (key.kind == ShapeKind::Mesh && !key.convex)) BuildShape(*slot);
        UpdateRelativePose(*slot);
        if (slot->InCompound() && slot->shape) {
            owner->children.push_back(slot);
            owner->rebuild = true;
        }
        // Comes after UpdateRelativePose, whose result places a trigger on its body.
        PlaceOwnObject(*slot);
    }

    if (restructure) {
        bodyOrder.clear();
        for (auto& body : bodies) {
            if (!body) continue;
            body->depth = 0;
            for (const Object* up = body->body->object.Parent(); up; up = up->Parent()) ++body->depth;
            bodyOrder.push_back(body.get());
        }
        // The depth is the number of ancestors. WriteBack follows this order: if a body below
        // another were written first, writing the upper one would carry it off again.
        std::ranges::stable_sort(bodyOrder, {}, &BodySlot::depth);
    }

    // Poses written by game code: a body follows its object at once.
    for (BodySlot* body : bodyOrder) {
        ApplySettings(*body);
        if (inStep) Teleport(*body);
    }
    for (auto& owned : colliders) {
        // Runs after Teleport, for colliders that moved against their body, and for still ones
        // that moved in the world.
        if (owned && owned->shape && owned->key.kind != ShapeKind::Wheel) UpdateRelativePose(*owned);
    }
    for (BodySlot* body : bodyOrder) {
        if (body->rebuild) {
            // Children in creation order, whatever order they joined in.
            std::ranges::sort(body->children, {}, &ColliderSlot::generation);
            RebuildCompound(*body);
        } else if (body->posesChanged) {
            body->posesChanged = false;
            // Read before UpdateMass moves the centre, as in RebuildCompound. Here the compound
            // itself stays and only its child transforms are replaced.
            const Pose pose = ObjectPose(*body);
            UpdateMass(*body);
            for (ColliderSlot* child : body->children) {
                // `false` skips working out the compound's box for each child; it is done once
                // after the loop.
                body->compound->updateChildTransform(
                    child->childIndex,
                    Bt(Pose{child->relative.position - body->centerOfMass, child->relative.rotation}), false);
            }
            body->compound->recalculateLocalAabb();
            ApplySettings(*body);
            PlaceBody(*body, pose, true);
        }
        // Bullet turns gravity into a force with the body's mass, so this has to follow the
        // settings and any rebuild above.
        body->rigid->setGravity(body->body->useGravity ? Bt(self.gravity_) : btVector3(0, 0, 0));
    }

    // Triggers that ride on bodies.
    for (auto& owned : colliders) {
        ColliderSlot* const slot = owned.get();
        if (!slot || !slot->object || !slot->body) continue;
        slot->object->setWorldTransform(Bt(Compose(ObjectPose(*slot->body), slot->relative)));
        world.updateSingleAabb(slot->object.get());
    }
}

// Step

void PhysicsWorld::Impl::Damp(float dt) {
    for (BodySlot* body : bodyOrder) {
        if (body->kinematic || !body->rigid->isActive()) continue;
        const Rigidbody& component = *body->body;
        btRigidBody& rigid = *body->rigid;
        rigid.setLinearVelocity(rigid.getLinearVelocity() / (1 + std::max(component.drag, 0.f) * dt));
        btVector3 spin = rigid.getAngularVelocity() / (1 + std::max(component.angularDrag, 0.f) * dt);
        const float limit = std::max(component.maxAngularVelocity, 0.f);
        // Scales the whole vector, so the axis of the spin stays. The strict test means that the
        // length is above zero whenever it divides, even with a limit of 0.
        if (spin.length() > limit) spin *= limit / spin.length();
        rigid.setAngularVelocity(spin);
    }
}

// Hands each body all its wheels in one call. Wheels that were destroyed are dropped from the
// list; inactive ones, and those without a registered body, only sit out this step.
void PhysicsWorld::Impl::RunWheels(float dt) {
    wheelGroups.clear();
    std::erase_if(wheels, [](const Ref<WheelCollider>& wheel) { return !wheel; });
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (!wheel->IsActiveAndEnabled()) continue;
        Rigidbody* const body = wheel->AttachedRigidbody();
        if (body && Slot(*body)) wheelGroups.emplace_back(body, wheel.Get());
    }
    // Grouped by body, each group in creation order; the sort is stable over the list, which is in creation order.
    std::ranges::stable_sort(wheelGroups, {}, [](const auto& entry) { return entry.first->Life().Generation(); });
    for (std::size_t begin = 0; begin < wheelGroups.size();) {
        std::size_t end = begin;
        wheelBatch.clear();
        // After the sort a body's wheels lie next to each other, so a group ends where the body
        // changes.
        while (end < wheelGroups.size() && wheelGroups[end].first == wheelGroups[begin].first) {
            wheelBatch.push_back(wheelGroups[end++].second);
        }
        WheelCollider::StepAll(*wheelGroups[begin].first, wheelBatch, dt);
        begin = end;
    }
}

// Stops continuous bodies from passing through things in one step. It runs after the solver and
// checks the way from `centerBefore` to the new centre: first with a sphere, then with a ray
// through the centre where the sphere found nothing in the way. A body that would have gone
// through is set back to the surface and Meet settles the impact.
void PhysicsWorld::Impl::SweepFastBodies() {
    // A surface counts as in the way when the body heads into it at least this steeply; the ground that a low body
    // skims along does not.
    constexpr float kHeadingInto = 0.2f;
    sweptPoints.clear();
    for (BodySlot* body : bodyOrder) {
        if (body->kinematic || body->sweepRadius <= 0 || !body->rigid->isActive()) continue;
        btTransform transform = body->rigid->getWorldTransform();
        const Vec3 travel = ToVec(transform.getOrigin()) - body->centerBefore;
        const float length = Length(travel);
        // With a sweep radius of 0.4 times the thinnest size, 1.25 times that is half of it.
        // Slower bodies can't get past a surface unseen by the solver, so they cost nothing here.
        if (length < 1.25f * body->sweepRadius) continue;
        const Object& object = body->body->object;
        const Vec3 direction = travel / length;
        // Leaves out the body's own object and all below it, and triggers, which don't stop
        // anything. Layers are judged by the layer of the body's object.
        const CastFilter filter{.hitTriggers = false, .ignoreWithin = &object, .castingLayer = object.Layer()};
        // How far the shape reaches ahead of its centre: it stops where its front meets the surface.
        const btVector3 local = transform.getBasis().transpose() * Bt(direction);
        float ahead = 0;
        for (std::size_t i = 0; i < body->children.size(); ++i) {
            const float reach = Reach(*body, *body->children[i], local);
            ahead = i == 0 ? reach : std::max(ahead, reach);
        }
        // The normal points against the motion, hence the minus sign. A share of 0.2 is an angle
        // of about 11.5 degrees to the surface.
        const auto facing = [&](const RaycastHit& hit) { return Dot(hit.normal, direction) < -kHeadingInto; };

        std::optional<float> stop;
        std::optional<RaycastHit> met;
        if (auto hit = self.SphereCast(body->centerBefore, body->sweepRadius, direction, length, filter);
            hit && facing(*hit)) {
            // The surface lies at the hit distance plus the sphere's radius, and the front is
            // `ahead` of the centre. A hit at 3 with radius 0.4 and a reach of 2 lets the centre
            // travel 1.4.
            stop = hit->distance + body->sweepRadius - ahead;
            met = std::move(hit);
        } else if (auto ray = self.Raycast(body->centerBefore, direction, length + ahead, filter);
                   ray && facing(*ray)) {
            // A ray has no radius to add. It is cast further by `ahead`, because the front gets
            // that much further than the centre.
            stop = ray->distance - ahead;
            met = std::move(ray);
        }
        if (!stop || *stop >= length) continue;
        // Held where its front meets what it would have passed through, which it meets there and then: the solver
        // never saw the two touch, so nothing else would stop it or tell of the impact. It is held just inside, so
        // that from the next step the solver sees the pair touch and holds it apart; shapes that only just touch
        // can go unseen.
        transform.setOrigin(Bt(body->centerBefore + direction * std::max(0.f, *stop + kHeldDepth)));
        // Both transforms are set so that Bullet doesn't take the step back for movement, and the
        // box is renewed so that later sweeps and casts find the body at its new place.
        body->rigid->setWorldTransform(transform);
        body->rigid->setInterpolationWorldTransform(transform);
        world.updateSingleAabb(body->rigid.get());
        Meet(*body, *met);
    }
}

// Stands in for the solver where a sweep stopped a body: it picks the two colliders, finds the
// point of impact, applies the impulse and leaves a record in `sweptPoints` that CollectContacts
// treats like any other contact. Where the pair isn't allowed to collide it returns without a
// trace. The body is dynamic here, so the sum of inverse masses is above zero.
void PhysicsWorld::Impl::Meet(BodySlot& body, const RaycastHit& hit) {
    ColliderSlot* const other = hit.collider ? Slot(*hit.collider) : nullptr;
    if (!other || !other->collider) return;
    btRigidBody& rigid = *body.rigid;
    const btTransform& transform = rigid.getWorldTransform();
    const Vec3 normal = Normalized(hit.normal);  // from the surface towards the body

    // The body's collider that reaches furthest towards the surface, of those that the surface collides with.
    const btVector3 towards = transform.getBasis().transpose() * Bt(-normal);
    ColliderSlot* own = nullptr;
    float furthest = 0;
    for (ColliderSlot* child : body.children) {
        if (!Collide(*child, *other)) continue;
        const float reach = Reach(body, *child, towards);
        if (!own || reach > furthest) {
            own = child;
            furthest = reach;
        }
    }
    if (!own) return;

    // Where it meets the surface: its furthest reach towards it, on the surface. A face that comes square on is met
    // in its middle, a corner or an edge that leads is met there.
    const btTransform frame = transform * body.compound->getChildTransform(own->childIndex);
    btVector3 low, high;
    own->shape->getAabb(btTransform::getIdentity(), low, high);
    const Vec3 middle = ToVec(low + high) / 2.f, half = ToVec(high - low) / 2.f;
    const Vec3 into = ToVec(frame.getBasis().transpose() * Bt(-normal));
    constexpr float kSquareOn = 0.25f;  // below this share of an axis towards the surface, its middle leads
    Vec3 lead = middle;
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis moves the point from the middle towards the leading side, in full once its
        // share reaches 0.25. With `into` at (0.1, 0, -0.995), x goes 0.4 of the way to its side,
        // y stays in the middle and z goes all the way.
        lead[axis] += Sign(into[axis]) * half[axis] * Clamp01(std::abs(into[axis]) / kSquareOn);
    }
    Vec3 where = ToVec(frame * Bt(lead));
    where -= normal * Dot(where - hit.point, normal);

    // The approach along the normal is stopped, and given back as far as the pair bounces. A body on the other side
    // takes its share, as the solver would have had it.
    BodySlot* const otherBody = other->body;
    btRigidBody* const otherRigid = otherBody ? otherBody->rigid.get() : nullptr;
    const bool otherMoves = otherBody && IsDynamic(otherBody);
    const btVector3 at = Bt(where);
    const Vec3 otherVelocity =
        otherRigid ? ToVec(otherRigid->getVelocityInLocalPoint(at - otherRigid->getCenterOfMassPosition())) : Vec3{};
    // Negative while the two close in. The other's velocity counts even if it is kinematic,
    // although its mass doesn't.
    const float approach = Dot(ToVec(rigid.getLinearVelocity()) - otherVelocity, normal);
    float impulse = 0;
    if (approach < 0) {
        const float inverseMasses = rigid.getInvMass() + (otherMoves ? otherRigid->getInvMass() : 0.f);
        // With mass 2, an approach of -10 and a bounciness of 0.5 against a wall, this is 1.5 * 10
        // / 0.5 = 30, which changes the velocity by 15, from -10 to 5.
        impulse = -(1 + Clamp01(CombinedBounciness(*own->collider, *other->collider))) * approach / inverseMasses;
        // Applied at the centre of mass, so the impact changes the speed but adds no spin.
        rigid.applyCentralImpulse(Bt(normal * impulse));
        if (otherMoves) {
            otherRigid->applyCentralImpulse(Bt(-normal * impulse));
            otherRigid->activate(true);
        }
    }
    PointRecord record;
    record.a = own;
    record.b = other;
    // The negative separation makes CollectContacts count the pair as touching even where the
    // impulse is zero.
    record.point = {.position = where, .normal = normal, .separation = -kHeldDepth, .impulse = impulse};
    record.impulse = normal * impulse;
    // The same order as in CollectContacts. Normal and impulse are told from the view of `first`,
    // so they turn round with the swap.
    if (record.a->generation > record.b->generation) {
        std::swap(record.a, record.b);
        record.point.normal = -record.point.normal;
        record.impulse = -record.impulse;
    }
    record.first = record.a->generation;
    record.second = record.b->generation;
    sweptPoints.push_back(record);
}

// Turns Bullet's contact points and the sweeps' records into sorted pairs, and compares those with
// `touched` to find what began, stayed or ended. Pairs and `touched` are sorted alike, by the two
// generations, so one walk along both is enough. It relies on DispatchContacts having run since
// the last step; otherwise `touched` is an older list.
void PhysicsWorld::Impl::CollectContacts() {
    points.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* const manifold = dispatcher.getManifoldByIndexInternal(m);
        const std::size_t manifoldBegin = points.size();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& contact = manifold->getContactPoint(p);
            const auto slotAt = [&](int index) -> ColliderSlot* {
                return index >= 0 && index < static_cast<int>(colliders.size()) ? colliders[index].get() : nullptr;
            };
            // These part numbers are the slot indices that OnContactAdded stored. A point with -1,
            // or with an index whose slot is empty, is passed over.
            ColliderSlot* a = slotAt(contact.m_partId0);
            ColliderSlot* b = slotAt(contact.m_partId1);
            if (!a || !b || !a->collider || !b->collider || a == b) continue;
            PointRecord record;
            record.point.position = ToVec(contact.m_positionWorldOnA + contact.m_positionWorldOnB) / 2.f;
            record.point.normal = ToVec(contact.m_normalWorldOnB);
            record.point.separation = contact.getDistance();
            record.point.impulse = contact.getAppliedImpulse();
            // The normal on B points towards A, so this sum of push and friction is what A
            // receives.
            record.impulse = ToVec(contact.m_normalWorldOnB * contact.getAppliedImpulse() +
                                   contact.m_lateralFrictionDir1 * contact.m_appliedImpulseLateral1 +
                                   contact.m_lateralFrictionDir2 * contact.m_appliedImpulseLateral2);
            if (a->generation > b->generation) {
                std::swap(a, b);
                record.point.normal = -record.point.normal;
                record.impulse = -record.impulse;
            }
            record.first = a->generation;
            record.second = b->generation;
            record.a = a;
            record.b = b;
            points.push_back(record);
        }
        // A trigger reports no points, only whether it touches: of each of its pairs, the closest point is enough.
        const auto isTrigger = [](const PointRecord& record) { return record.a->key.trigger || record.b->key.trigger; };
        for (std::size_t i = manifoldBegin; i < points.size(); ++i) {
            if (!isTrigger(points[i])) continue;
            for (std::size_t j = i + 1; j < points.size();) {
                // A compound's manifold can mix points of several collider pairs, so both
                // colliders are compared. The check covers one manifold only.
                if (points[j].a == points[i].a && points[j].b == points[i].b) {
                    if (points[j].point.separation < points[i].point.separation) points[i] = points[j];
                    points.erase(points.begin() + static_cast<std::ptrdiff_t>(j));
                } else {
                    ++j;
                }
            }
        }
    }
    points.insert(points.end(), sweptPoints.begin(), sweptPoints.end());
    // A stable sort puts points of one pair side by side and keeps them in the order in which they
    // were found, so the first point, used for the velocity, is steady too.
    std::ranges::stable_sort(points, [](const PointRecord& x, const PointRecord& y) {
        return std::tie(x.first, x.second) < std::tie(y.first, y.second);
    });

    // One entry a pair of colliders; its points stay in `points`, in order.
    constexpr float kStaySeparation = 0.005f;
    pairs.clear();
    auto previous = touched.begin();
    for (std::size_t i = 0; i < points.size();) {
        Pair pair;
        pair.first = points[i].first;
        pair.second = points[i].second;
        pair.a = points[i].a->collider;
        pair.b = points[i].b->collider;
        pair.trigger = points[i].a->key.trigger || points[i].b->key.trigger;
        pair.pointBegin = i;
        while (previous != touched.end() &&
               std::tie(previous->first, previous->second) < std::tie(pair.first, pair.second))
            ++previous;
        const bool wasTouching =
            previous != touched.end() && previous->first == pair.first && previous->second == pair.second;
        float closest = 1e9f;
        for (; i < points.size() && points[i].first == pair.first && points[i].second == pair.second; ++i) {
            closest = std::min(closest, points[i].point.separation);
            if (!pair.trigger) pair.impulse += points[i].impulse;
        }
        pair.pointCount = i - pair.pointBegin;
        const bool pushed = !pair.trigger && Length(pair.impulse) > 0;
        // Needing less to stay than to begin keeps a resting pair from flickering between the two.
        // At a separation of 0.003 and without any push, an old touch goes on but a new one
        // doesn't start.
        pair.touching = pushed || closest <= (wasTouching ? kStaySeparation : 0.f);

        // Relative velocity at the first point, with the velocities from before the solver.
        const Vec3 where = points[pair.pointBegin].point.position;
        // After the solver the velocities along the normal are mostly gone, so a listener that
        // judges an impact needs the ones from before. A still collider counts as zero.
        const auto velocityAt = [&](const ColliderSlot* slot) {
            const BodySlot* const body = slot->body;
            return body ? body->velocityBefore + Cross(body->angularBefore, where - body->centerBefore) : Vec3{};
        };
        pair.relativeVelocity = velocityAt(points[pair.pointBegin].b) - velocityAt(points[pair.pointBegin].a);
        pairs.push_back(pair);
    }

    // Begin, stay and end, by comparing with the last step.
    events.clear();
    nextTouched.clear();
    std::size_t last = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& pair = pairs[i];
        while (last < touched.size() &&
               std::tie(touched[last].first, touched[last].second) < std::tie(pair.first, pair.second)) {
            // Entries of `touched` that sort before the present pair have no points left at all in
            // this step.
            events.push_back({EventKind::End, touched[last].trigger, last});
            ++last;
        }
        const bool was =
            last < touched.size() && touched[last].first == pair.first && touched[last].second == pair.second;
        if (pair.touching) {
            events.push_back({was ? EventKind::Stay : EventKind::Begin, pair.trigger, i});
            nextTouched.push_back(pair);
        } else if (was) {
            // Still has points, but they are too far apart to count. The event refers to the old
            // entry, like all end events.
            events.push_back({EventKind::End, touched[last].trigger, last});
        }
        if (was) ++last;
    }
    // What remains sorts after the last pair of this step, so it has ended as well.
    for (; last < touched.size(); ++last) events.push_back({EventKind::End, touched[last].trigger, last});
    // `touched` is still read by the end events: swap only after dispatch.
}

// Carries the simulated poses to the objects, parents first, and moves `previous` and `current` on
// for Interpolate. Each write stores the new version, so that Teleport doesn't mistake it for a
// move by game code.
void PhysicsWorld::Impl::WriteBack() {
    for (BodySlot* body : bodyOrder) {
        Object& object = body->body->object;
        if (body->kinematic) {
            // Drawn between its poses of the last two steps, however it was moved. A pose that game code wrote is
            // on its object already, and one below another body rides on that body's object: only a move is written.
            body->previous = body->current;
            body->current = ObjectPose(*body);
            if (!body->targetPosition && !body->targetRotation) continue;
            body->targetPosition.reset();
            body->targetRotation.reset();
            object.SetPose(body->current);
            body->writtenVersion = object.WorldPoseVersion();
            continue;
        }
        if (!body->rigid->isActive()) {
            // Both poses are now the same, so a sleeping body is drawn at rest and doesn't replay
            // its last movement.
            body->previous = body->current;
            continue;
        }
        const Pose pose = ObjectPose(*body);
        body->previous = body->current;
        body->current = pose;
        object.SetPose(pose);
        body->writtenVersion = object.WorldPoseVersion();
    }
}

// Casts

bool PhysicsWorld::Impl::Accept(const ColliderSlot& slot, const CastFilter& filter) const {
    if (!slot.collider || !slot.shape) return false;
    if (slot.key.trigger && !filter.hitTriggers) return false;
    if (!filter.mask.Contains(slot.key.layer)) return false;
    if (filter.castingLayer) {
        if (slot.key.excluded >> *filter.castingLayer & 1) return false;
        if (!self.LayersCollide(*filter.castingLayer, slot.key.layer)) return false;
    }
    return !filter.ignoreWithin || !slot.collider->object.IsWithin(*filter.ignoreWithin);
}

template <class Visit>
void PhysicsWorld::Impl::ForEachShape(btCollisionObject* object, const CastFilter& filter, Visit&& visit) {
    const TagView tag = TagOf(object);
    if (tag.collider) {
        if (Accept(*tag.collider, filter)) visit(*tag.collider, object->getWorldTransform());
        return;
    }
    if (!tag.body || !tag.body->compound) return;
    // A shortcut only: if the body lies within the ignored object, its children needn't be asked.
    if (filter.ignoreWithin && tag.body->body->object.IsWithin(*filter.ignoreWithin)) return;
    const btTransform& bodyTransform = tag.body->rigid->getWorldTransform();
    for (ColliderSlot* child : tag.body->children) {
        if (Accept(*child, filter))
            visit(*child, bodyTransform * tag.body->compound->getChildTransform(child->childIndex));
    }
}

// Only a point strictly inside counts; one on the surface is outside. A concave mesh has no inside
// here.
bool PhysicsWorld::Impl::Contains(const ColliderSlot& slot, const btTransform& transform, Vec3 point) const {
    if (!slot.convex) return false;
    // Boxes and spheres, the shapes that casts meet most, are answered exactly and without an iterative solve.
    const btCollisionShape& shape = *slot.shape;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const Vec3 half = ToVec(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        const Vec3 local = glm::abs(ToVec(transform.invXform(Bt(point))));
        return local.x < half.x && local.y < half.y && local.z < half.z;
    }
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float radius = static_cast<const btSphereShape&>(shape).getRadius();
        return LengthSquared(point - ToVec(transform.getOrigin())) < radius * radius;
    }
    btGjkEpaSolver2::sResults results;
    return btGjkEpaSolver2::SignedDistance(Bt(point), 0, static_cast<const btConvexShape*>(slot.shape.get()), transform,
                                           results) < 0;
}

namespace {

struct RayCandidates : btBroadphaseRayCallback {
    // `from` and `to` must differ, as their difference is normalized; the casts make sure of that
    // by refusing a zero direction and a distance that isn't above zero. A direction component of
    // 0 gets a very large inverse in place of a division by zero.
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<btCollisionObject*>& found) : found(found) {
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Only collects. The shapes are tested after the broadphase has finished, and returning
        // true keeps it going.
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*>& found;
};

struct BoxCandidates : btBroadphaseAabbCallback {
    explicit BoxCandidates(std::vector<btCollisionObject*>& found) : found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*>& found;
};

/// The nearest hit on one shape, its normal in world space.
struct NearestRay : btCollisionWorld::RayResultCallback {
    explicit NearestRay(const btMatrix3x3& basis) : basis(basis) {}
    // Bullet offers only hits nearer than `m_closestHitFraction`, so lowering it makes the last
    // one stored the nearest. Mesh normals can come in the shape's frame, and `basis` turns those
    // into the world's.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    btMatrix3x3 basis;
    btVector3 normal;
};

struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    explicit NearestSweep(const btMatrix3x3& basis) : basis(basis) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        hit = true;
        // Taken as it is, as a point in the world, while the normal may still have to be turned.
        point = result.m_hitPointLocal;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    btMatrix3x3 basis;
    bool hit = false;
    btVector3 point, normal;
};

// Tests a convex query against the triangles that a concave mesh hands over. It holds references,
// so it may live only as long as the call that makes it.
struct TriangleOverlap : btTriangleCallback {
    TriangleOverlap(const btConvexShape& query, const btTransform& queryTransform, const btTransform& meshTransform)
        : query(query), queryTransform(queryTransform), meshTransform(meshTransform) {}
    void processTriangle(btVector3* corners, int /*part*/, int /*index*/) override {
        // The walk over the mesh can't be broken off, so further triangles are skipped cheaply
        // after the first overlap.
        if (found) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0);
        btGjkEpaSolver2::sResults results;
        found =
            btGjkEpaSolver2::Penetration(&query, queryTransform, &triangle, meshTransform, btVector3(1, 0, 0), results);
    }
    const btConvexShape& query;
    const btTransform& queryTransform;
    const btTransform& meshTransform;
    bool found = false;
};

enum class RayAnswer { Miss, Hit, Unknown };

/// Exact answers for boxes and spheres, where Bullet's general convex cast can be a centimetre off: a wheel resting on
/// a box would shake by that much. The ray starts outside; one from inside is the caller's to skip.
RayAnswer ExactRay(const btCollisionShape& shape, const btTransform& transform, Vec3 origin, Vec3 direction,
                   float maxDistance, float& distance, Vec3& normal) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const Vec3 half = ToVec(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        const btTransform back = transform.inverse();
        const Vec3 from = ToVec(back * Bt(origin));
        const Vec3 along = ToVec(back.getBasis() * Bt(direction));
        // The ray is inside the box between the last axis it enters and the first it leaves. With
        // half size 1, a start at x = -5 and a ray along +x, x gives 4 and 6: the hit is at 4, on
        // the side facing -x.
        float enter = -1e30f, leave = 1e30f;
        int enterAxis = -1;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(along[axis]) < 1e-12f) {
                // Runs parallel to this pair of sides: outside them it can never hit, and between
                // them they set no limit.
                if (std::abs(from[axis]) > half[axis]) return RayAnswer::Miss;
                continue;
            }
            float near = (-half[axis] - from[axis]) / along[axis], far = (half[axis] - from[axis]) / along[axis];
            if (near > far) std::swap(near, far);
            if (near > enter) {
                enter = near;
                enterAxis = axis;
            }
            leave = std::min(leave, far);
        }
        if (enterAxis < 0 || enter > leave || enter < 0 || enter > maxDistance) return RayAnswer::Miss;
        Vec3 local{};
        local[enterAxis] = along[enterAxis] > 0 ? -1.f : 1.f;
        distance = enter;
        normal = ToVec(transform.getBasis() * Bt(local));
        return RayAnswer::Hit;
    }
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float radius = static_cast<const btSphereShape&>(shape).getRadius();
        const Vec3 offset = origin - ToVec(transform.getOrigin());
        const float b = Dot(offset, direction);
        const float c = Dot(offset, offset) - radius * radius;
        const float discriminant = b * b - c;
        if (c < 0 || discriminant < 0) return RayAnswer::Miss;
        // The nearer of the two crossings. Radius 1 with an offset of (-5, 0, 0) and a ray along
        // +x gives b = -5, c = 24 and a discriminant of 1, so t = 5 - 1 = 4. A negative c is a
        // start inside the sphere.
        const float t = -b - std::sqrt(discriminant);
        if (t < 0 || t > maxDistance) return RayAnswer::Miss;
        distance = t;
        normal = Normalized(offset + direction * t);
        return RayAnswer::Hit;
    }
    return RayAnswer::Unknown;
}

}  // namespace

// Expects a shape, a direction of length 1 and a distance above zero. The exact answer is
// preferred; other shapes go through Bullet, which reports a fraction of the ray's length.
bool PhysicsWorld::Impl::RayShape(const ColliderSlot& slot, const btTransform& transform, Vec3 origin, Vec3 direction,
                                  float maxDistance, const CastFilter& filter, float& distance, Vec3& normal) const {
    const RayAnswer exact = ExactRay(*slot.shape, transform, origin, direction, maxDistance, distance, normal);
    if (exact == RayAnswer::Miss) return false;
    if (exact == RayAnswer::Unknown) {
        const btVector3 from = Bt(origin), to = Bt(origin + direction * maxDistance);
        NearestRay ray(transform.getBasis());
        ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(
            btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
            slot.object ? slot.object.get() : slot.body->rigid.get(), slot.shape.get(), transform, ray);
        if (!ray.hasHit()) return false;
        distance = ray.m_closestHitFraction * maxDistance;
        normal = ToVec(ray.normal);
    }
    // Asked only after a hit, as the test for containment can cost an iterative solve.
    if (filter.skipContaining && Contains(slot, transform, origin)) return false;
    normal = Normalized(normal);
    // A mesh can be hit from behind; the normal is turned so that it always faces the start of the
    // ray.
    if (Dot(normal, direction) > 0) normal = -normal;
    return true;
}

bool PhysicsWorld::Impl::Overlaps(const btConvexShape& query, const btTransform& queryTransform,
                                  const ColliderSlot& slot, const btTransform& transform) const {
    btGjkEpaSolver2::sResults results;
    if (slot.convex) {
        return btGjkEpaSolver2::Penetration(&query, queryTransform, static_cast<const btConvexShape*>(slot.shape.get()),
                                            transform, btVector3(1, 0, 0), results);
    }
    btVector3 low, high;
    // The query's box in the mesh's own frame, so that only triangles near it are tested.
    query.getAabb(transform.inverse() * queryTransform, low, high);
    TriangleOverlap overlap(query, queryTransform, transform);
    static_cast<const btConcaveShape*>(slot.shape.get())->processAllTriangles(&overlap, low, high);
    return overlap.found;
}

void PhysicsWorld::Impl::Overlap(const btConvexShape& query, const btTransform& transform, const CastFilter& filter,
                                 std::vector<Collider*>& found) {
    Sync(false);
    found.clear();
    btVector3 low, high;
    query.getAabb(transform, low, high);
    candidates.clear();
    BoxCandidates callback(candidates);
    broadphase.aabbTest(low, high, callback);
    for (btCollisionObject* object : candidates) {
        ForEachShape(object, filter, [&](ColliderSlot& slot, const btTransform& shapeTransform) {
            if (Overlaps(query, transform, slot, shapeTransform)) found.push_back(slot.collider);
        });
    }
    // The broadphase returns objects in an order of its own; sorting by creation makes the result
    // repeatable.
    std::ranges::sort(found, {}, [](const Collider* collider) { return collider->Life().Generation(); });
}

// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) { InstallCallbacks(); }

// Defined here because Impl must be a complete type where unique_ptr destroys it.
PhysicsWorld::~PhysicsWorld() = default;

// Takes back what Interpolate drew, so that code run in the step finds bodies at their simulated
// poses and not between two of them. An object that was moved since then is left as it is, for
// Teleport to pick up.
void PhysicsWorld::BeginStep() {
    for (BodySlot* body : impl_->bodyOrder) {
        if (body->body->interpolation != Rigidbody::Interpolation::Interpolate) continue;
        Object& object = body->body->object;
        if (object.WorldPoseVersion() != body->writtenVersion) continue;
        object.SetPose(impl_->ObjectPose(*body));
        body->writtenVersion = object.WorldPoseVersion();
    }
}

// One step, in an order that the parts rely on. Sync comes first, then kinematic targets, drag,
// wheels and joints, whose forces the solver is to take in. Velocities and centres are noted right
// before it runs, for the sweeps and contacts. Afterwards sweeps correct positions before contacts
// are collected, as they add to them, and before poses are written back.
void PhysicsWorld::Simulate() {
    Impl& impl = *impl_;
    const float dt = Time::Delta();
    impl.Sync(true);
    for (BodySlot* body : impl.bodyOrder) {
        if (!body->kinematic || (!body->targetPosition && !body->targetRotation)) continue;
        const Pose pose = impl.ObjectPose(*body);
        // A body that was given only a position keeps its rotation, and the other way round.
        const Pose target{body->targetPosition.value_or(pose.position), body->targetRotation.value_or(pose.rotation)};
        // Moved, not placed: the step works out its velocity from the way it went, so it pushes what is in the way.
        body->rigid->setWorldTransform(
            Bt(Pose{target.position + target.rotation * body->centerOfMass, target.rotation}));
    }
    impl.Damp(dt);
    impl.RunWheels(dt);
    // Joints that no longer exist are dropped here, so both loops below can use each entry without
    // a check.
    std::erase_if(joints_, [](const Ref<Joint>& joint) { return !joint; });
    for (const Ref<Joint>& joint : joints_) joint->BeforeSolve(*this);
    for (BodySlot* body : impl.bodyOrder) {
        body->velocityBefore = ToVec(body->rigid->getLinearVelocity());
        body->angularBefore = ToVec(body->rigid->getAngularVelocity());
        body->centerBefore = ToVec(body->rigid->getCenterOfMassPosition());
    }
    // With 0 substeps Bullet takes dt as it is, in a single step, and doesn't divide it by a clock
    // of its own.
    impl.world.stepSimulation(dt, 0, dt);
    for (const Ref<Joint>& joint : joints_) joint->AfterSolve(*this);
    impl.SweepFastBodies();
    impl.CollectContacts();
    impl.WriteBack();
    // Triggers that ride on bodies follow them, so that casts until the next step see them in place.
    for (auto& slot : impl.colliders) {
        if (!slot || !slot->object || !slot->body) continue;
        slot->object->setWorldTransform(Bt(Compose(impl.ObjectPose(*slot->body), slot->relative)));
    }
}

// Delivers the events of the last step, each to both sides, and only then makes the present
// touches the ones to compare with next. Listeners may destroy things while this runs, so each
// delivery asks the Refs again.
void PhysicsWorld::DispatchContacts() {
    Impl& impl = *impl_;
    Contact& contact = impl.scratchContact;
    const auto deliver = [&](const Impl::Pair& pair, Impl::EventKind kind, bool trigger, bool asFirst) {
        Collider* const own = (asFirst ? pair.a : pair.b).Get();
        Collider* const other = (asFirst ? pair.b : pair.a).Get();
        // This side is gone, so there is nobody to tell; the other side still gets its own call.
        if (!own) return;
        Rigidbody* const ownBody = own->AttachedRigidbody();
        Object& receiver = ownBody ? ownBody->object : own->object;
        if (trigger) {
            // Trigger events pass the other collider by reference and are dropped without it.
            // Contact events go out with `other` null, so listeners have to expect that at an end.
            if (!other) return;
            const auto tell = [&](ContactListener& listener) {
                if (kind == Impl::EventKind::Begin) listener.OnTriggerEnter(*other);
                if (kind == Impl::EventKind::Stay) listener.OnTriggerStay(*other);
                if (kind == Impl::EventKind::End) listener.OnTriggerExit(*other);
            };
            receiver.ForEach<ContactListener>(tell);
            // A trigger box that rides on a body below its own object (a hitch on a car) hears its own events too.
            if (own->isTrigger && &own->object != &receiver) own->object.ForEach<ContactListener>(tell);
            return;
        }
        // Pairs are stored from the view of `a`. For `b` the normals, the impulse and the relative
        // velocity all point the other way.
        const float sign = asFirst ? 1.f : -1.f;
        contact.own = own;
        contact.other = other;
        contact.otherBody = other ? other->AttachedRigidbody() : nullptr;
        contact.relativeVelocity = pair.relativeVelocity * sign;
        contact.impulse = pair.impulse * sign;
        contact.points.clear();
        if (kind != Impl::EventKind::End) {
            for (std::size_t i = pair.pointBegin; i < pair.pointBegin + pair.pointCount; ++i) {
                Contact::Point point = impl.points[i].point;
                point.normal *= sign;
                contact.points.push_back(point);
            }
        }
        receiver.ForEach<ContactListener>([&](ContactListener& listener) {
            if (kind == Impl::EventKind::Begin) listener.OnContactBegin(contact);
            if (kind == Impl::EventKind::Stay) listener.OnContactStay(contact);
            if (kind == Impl::EventKind::End) listener.OnContactEnd(contact);
        });
    };
    for (const Impl::Event& event : impl.events) {
        // End events index `touched`, the others `pairs`, so neither list may change before this
        // loop is done.
        const Impl::Pair& pair = event.kind == Impl::EventKind::End ? impl.touched[event.pair] : impl.pairs[event.pair];
        deliver(pair, event.kind, event.trigger, true);
        deliver(pair, event.kind, event.trigger, false);
    }
    impl.events.clear();
    std::swap(impl.touched, impl.nextTouched);
    impl.nextTouched.clear();
}

// Draws bodies between their last two steps: with x at 2 and then 4, a fraction of 0.25 gives 2.5.
// An object that something else has moved since the last write is left alone, and storing the
// version keeps this pose from counting as a move.
void PhysicsWorld::Interpolate() {
    const float fraction = Time::StepFraction();
    for (BodySlot* body : impl_->bodyOrder) {
        if (body->body->interpolation != Rigidbody::Interpolation::Interpolate) continue;
        Object& object = body->body->object;
        if (object.WorldPoseVersion() != body->writtenVersion) continue;
        object.SetPose({Lerp(body->previous.position, body->current.position, fraction),
                        Slerp(body->previous.rotation, body->current.rotation, fraction)});
        body->writtenVersion = object.WorldPoseVersion();
    }
}

// Makes poses written by game code count at once, for a cast made before the next step. Teleport
// is called here because Sync leaves it out between steps.
void PhysicsWorld::SyncTransforms() {
    Impl& impl = *impl_;
    impl.Sync(false);
    for (BodySlot* body : impl.bodyOrder) impl.Teleport(*body);
}

// Each body gets its gravity in Sync, so the new value waits for that. Sleeping bodies are woken,
// or they would hang where they are.
void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    for (auto& body : impl_->bodies) {
        if (body && !body->kinematic) body->rigid->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Rejects layers outside the mask's range before they are used as an index and a shift.
    if (!LayerMask::All().Contains(a) || !LayerMask::All().Contains(b)) return;
    auto& matrix = impl_->layerMatrix;
    // Both rows change, so the matrix stays symmetric: for layers 3 and 5, bit 5 of row 3 and bit
    // 3 of row 5.
    matrix[a] = ignore ? matrix[a] & ~(1u << b) : matrix[a] | (1u << b);
    matrix[b] = ignore ? matrix[b] & ~(1u << a) : matrix[b] | (1u << a);
    // Pairs that the broadphase already holds are asked again.
    for (auto& body : impl_->bodies) {
        // The next full Sync rebuilds the compound, which drops the algorithms cached for its
        // pairs.
        if (body && body->inWorld) body->rebuild = true;
    }
    for (auto& slot : impl_->colliders) {
        if (slot && slot->object) impl_->world.refreshBroadphaseProxy(slot->object.get());
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return LayerMask::All().Contains(a) && LayerMask::All().Contains(b) && (impl_->layerMatrix[a] >> b & 1);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const CastFilter& filter) {
    Impl& impl = *impl_;
    impl.Sync(false);
    direction = Normalized(direction);
    // Written as a negation so that a distance that isn't a number is refused too. An infinite one
    // is cut to 1e6 below.
    if (direction == kZero || !(maxDistance > 0)) return {};
    maxDistance = std::min(maxDistance, 1e6f);
    const btVector3 from = Bt(origin), to = Bt(origin + direction * maxDistance);
    impl.candidates.clear();
    RayCandidates callback(from, to, impl.candidates);
    impl.broadphase.rayTest(from, to, callback);

    std::optional<RaycastHit> nearest;
    for (btCollisionObject* object : impl.candidates) {
        impl.ForEachShape(object, filter, [&](ColliderSlot& slot, const btTransform& transform) {
            float distance;
            Vec3 normal;
            // The range shrinks to the best hit so far, so a later hit is never further away and
            // needs no comparison.
            const float reach = nearest ? nearest->distance : maxDistance;
            if (!impl.RayShape(slot, transform, origin, direction, reach, filter, distance, normal)) return;
            nearest = RaycastHit{.point = origin + direction * distance,
                                 .normal = normal,
                                 .distance = distance,
                                 .collider = slot.collider,
                                 .rigidbody = slot.body ? slot.body->body : nullptr};
        });
    }
    return nearest;
}

// At most one hit for each collider, the nearest on it, sorted by distance.
void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter,
                              std::vector<RaycastHit>& hits) {
    Impl& impl = *impl_;
    impl.Sync(false);
    hits.clear();
    direction = Normalized(direction);
    if (direction == kZero || !(maxDistance > 0)) return;
    maxDistance = std::min(maxDistance, 1e6f);
    const btVector3 from = Bt(origin), to = Bt(origin + direction * maxDistance);
    impl.candidates.clear();
    RayCandidates callback(from, to, impl.candidates);
    impl.broadphase.rayTest(from, to, callback);
    for (btCollisionObject* object : impl.candidates) {
        impl.ForEachShape(object, filter, [&](ColliderSlot& slot, const btTransform& transform) {
            float distance;
            Vec3 normal;
            if (!impl.RayShape(slot, transform, origin, direction, maxDistance, filter, distance, normal)) return;
            hits.push_back({.point = origin + direction * distance,
                            .normal = normal,
                            .distance = distance,
                            .collider = slot.collider,
                            .rigidbody = slot.body ? slot.body->body : nullptr});
        });
    }
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
}

template <class Visit>
void PhysicsWorld::Impl::SweepSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     const CastFilter& filter, Visit&& visit) {
    Sync(false);
    direction = Normalized(direction);
    // Unlike a ray, a sweep of length 0 is allowed.
    if (direction == kZero || !(maxDistance >= 0) || !(radius > 0)) return;
    maxDistance = std::min(maxDistance, 1e6f);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), Bt(origin));
    const btTransform to(btQuaternion::getIdentity(), Bt(origin + direction * maxDistance));
    btVector3 low, high, endLow, endHigh;
    sphere.getAabb(from, low, high);
    sphere.getAabb(to, endLow, endHigh);
    low.setMin(endLow);
    high.setMax(endHigh);
    candidates.clear();
    BoxCandidates callback(candidates);
    broadphase.aabbTest(low, high, callback);

    for (btCollisionObject* object : candidates) {
        ForEachShape(object, filter, [&](ColliderSlot& slot, const btTransform& transform) {
            if (filter.skipContaining && Contains(slot, transform, origin)) return;
            NearestSweep sweep(transform.getBasis());
            btCollisionWorld::objectQuerySingle(&sphere, from, to, object, slot.shape.get(), transform, sweep, 0);
            if (!sweep.hit) return;
            Vec3 normal = Normalized(ToVec(sweep.normal));
            if (Dot(normal, direction) > 0) normal = -normal;
            visit(RaycastHit{.point = ToVec(sweep.point),
                             .normal = normal,
                             .distance = sweep.m_closestHitFraction * maxDistance,
                             .collider = slot.collider,
                             .rigidbody = slot.body ? slot.body->body : nullptr});
        });
    }
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   const CastFilter& filter) {
    std::optional<RaycastHit> nearest;
    impl_->SweepSphere(origin, radius, direction, maxDistance, filter, [&](const RaycastHit& hit) {
        // Hits come in no order, so the nearest is kept by comparison; of two at the same distance
        // the first one stays.
        if (!nearest || hit.distance < nearest->distance) nearest = hit;
    });
    return nearest;
}

void PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                 const CastFilter& filter, std::vector<RaycastHit>& hits) {
    hits.clear();
    impl_->SweepSphere(origin, radius, direction, maxDistance, filter,
                       [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, const CastFilter& filter, std::vector<Collider*>& found) {
    // A radius of zero or below still asks with a tiny sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), Bt(center)), filter, found);
}

void PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, const CastFilter& filter,
                              std::vector<Collider*>& found) {
    btBoxShape box(Bt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    box.setMargin(0);
    impl_->Overlap(box, Bt(Pose{center, rotation}), filter, found);
}

// Bodies

void PhysicsWorld::Add(Rigidbody& component) {
    Impl& impl = *impl_;
    if (impl.Slot(component)) return;
    int index;
    if (impl.freeBodies.empty()) {
        index = static_cast<int>(impl.bodies.size());
        impl.bodies.emplace_back();
    } else {
        index = impl.freeBodies.back();
        impl.freeBodies.pop_back();
    }
    auto body = std::make_unique<BodySlot>();
    body->index = index;
    body->body = &component;
    // No motion state is given, so poses travel only through this code.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(component.Mass(), 1e-7f), nullptr, &impl.emptyShape,
                                                  btVector3(1, 1, 1));
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserIndex(kBodyTag);
    body->rigid->setUserPointer(body.get());
    body->rigid->setSleepingThresholds(0.05f, 0.05f);
    component.slot_ = index;
    BodySlot& slot = *body;
    impl.bodies[index] = std::move(body);
    const Pose pose = component.object.WorldPose();
    slot.previous = slot.current = pose;
    slot.kinematic = component.IsKinematic();
    // Settings and pose come before entering the world, because Bullet sorts the body by its flags
    // and mass as it enters.
    impl.ApplySettings(slot);
    impl.PlaceBody(slot, pose, false);
    slot.writtenVersion = component.object.WorldPoseVersion();
    impl.AddToWorld(slot);
    structureChanged_ = true;
}

// The body's colliders stay registered and become still ones. All links to the body are cut before
// it is destroyed, and the index is given back for the next Add.
void PhysicsWorld::Remove(Rigidbody& component) {
    Impl& impl = *impl_;
    BodySlot* const body = impl.Slot(component);
    if (!body) return;
    for (auto& slot : impl.colliders) {
        if (slot && slot->body == body) {
            slot->body = nullptr;
            slot->childIndex = -1;
            impl.RemoveOwnObject(*slot);
            slot->poseVersion = ~0u;
            // With no owner left, Sync would see no change of owner, and the collider would stay
            // without an object. A version that can't match the collider's forces it through the
            // full path.
            slot->key.version = ~slot->collider->shapeVersion_;  // built again as a static collider
        }
    }
    impl.RemoveFromWorld(*body);
    std::erase(impl.bodyOrder, body);
    impl.freeBodies.push_back(body->index);
    impl.bodies[body->index].reset();
    component.slot_ = -1;
    structureChanged_ = true;
}

// Rebuilds at once and doesn't wait for the next Sync, so that the centre of mass and inertia can
// be read back right after a change.
void PhysicsWorld::Refresh(Rigidbody& component) {
    BodySlot* const body = impl_->Slot(component);
    if (!body) return;
    body->rebuild = true;
    impl_->RebuildCompound(*body);
}

Vec3 PhysicsWorld::CenterOfMass(const Rigidbody& component) const {
    const BodySlot* const body = impl_->Slot(component);
    return body ? body->centerOfMass : component.centerOfMass_.value_or(kZero);
}

Vec3 PhysicsWorld::WorldCenterOfMass(const Rigidbody& component) const {
    const btRigidBody* const rigid = impl_->Rigid(component);
    return rigid ? ToVec(rigid->getCenterOfMassPosition()) : component.object.Position();
}

Vec3 PhysicsWorld::InertiaTensor(const Rigidbody& component) const {
    const BodySlot* const body = impl_->Slot(component);
    return body ? body->inertia : component.inertia_.value_or(kOne);
}

Vec3 PhysicsWorld::Velocity(const Rigidbody& component) const {
    const btRigidBody* const rigid = impl_->Rigid(component);
    return rigid ? ToVec(rigid->getLinearVelocity()) : kZero;
}

void PhysicsWorld::SetVelocity(Rigidbody& component, Vec3 velocity) {
    if (btRigidBody* const rigid = impl_->Rigid(component); rigid && !component.IsKinematic()) {
        rigid->setLinearVelocity(Bt(velocity));
        // Setting a velocity of zero doesn't wake a sleeping body.
        if (LengthSquared(velocity) > 0) rigid->activate(true);
    }
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& component) const {
    const btRigidBody* const rigid = impl_->Rigid(component);
    return rigid ? ToVec(rigid->getAngularVelocity()) : kZero;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& component, Vec3 velocity) {
    if (btRigidBody* const rigid = impl_->Rigid(component); rigid && !component.IsKinematic()) {
        rigid->setAngularVelocity(Bt(velocity));
        if (LengthSquared(velocity) > 0) rigid->activate(true);
    }
}

Vec3 PhysicsWorld::PointVelocity(const Rigidbody& component, Vec3 worldPoint) const {
    const btRigidBody* const rigid = impl_->Rigid(component);
    return rigid ? ToVec(rigid->getVelocityInLocalPoint(Bt(worldPoint) - rigid->getCenterOfMassPosition())) : kZero;
}

// Force and Acceleration add up until the next step applies them over its length; the other modes
// change the velocity at once. Without a point the force acts at the centre of mass and causes no
// spin. A force of zero, or one that isn't finite, is ignored and doesn't wake the body.
void PhysicsWorld::AddForce(Rigidbody& component, Vec3 force, ForceMode mode, std::optional<Vec3> worldPoint) {
    btRigidBody* const rigid = impl_->Rigid(component);
    if (!rigid || component.IsKinematic() || !IsFinite(force) || LengthSquared(force) == 0) return;
    const float mass = std::max(component.Mass(), 1e-7f);
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Bullet divides by the mass, so modes that disregard it multiply first. A velocity change of
    // 3 at mass 2 becomes an impulse of 6.
    const btVector3 amount = Bt(perMass ? force * mass : force);
    const btVector3 arm = worldPoint ? Bt(*worldPoint) - rigid->getCenterOfMassPosition() : btVector3(0, 0, 0);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rigid->applyForce(amount, arm);
    } else {
        rigid->applyImpulse(amount, arm);
    }
    rigid->activate(true);
}

void PhysicsWorld::AddTorque(Rigidbody& component, Vec3 torque, ForceMode mode) {
    btRigidBody* const rigid = impl_->Rigid(component);
    if (!rigid || component.IsKinematic() || !IsFinite(torque) || LengthSquared(torque) == 0) return;
    btVector3 amount = Bt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per unit of inertia, about the body's own axes.
        const btMatrix3x3& axes = rigid->getWorldTransform().getBasis();
        // Multiplying with the vector on the left applies the transposed matrix, which turns it
        // into the body's frame, where the inertia is diagonal. Without rotation and with an
        // inertia of (2, 5, 5), a change of (0, 1, 0) becomes (0, 5, 0), and Bullet's division
        // gives 1 again.
        const btVector3 local = amount * axes;
        amount = axes * (local * Bt(impl_->Slot(component)->inertia));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rigid->applyTorque(amount);
    } else {
        rigid->applyTorqueImpulse(amount);
    }
    rigid->activate(true);
}

// A kinematic body only notes the target, and the next step moves it there with a velocity that
// pushes others. Position and rotation may come in separate calls; a later one replaces the
// earlier. Any other body has its object placed directly, which Teleport carries over.
void PhysicsWorld::MoveTo(Rigidbody& component, std::optional<Vec3> position, std::optional<Quat> rotation) {
    BodySlot* const body = impl_->Slot(component);
    if (body && component.IsKinematic()) {
        if (position) body->targetPosition = position;
        if (rotation) body->targetRotation = Normalized(*rotation);
        return;
    }
    Object& object = component.object;
    object.SetPose({position.value_or(object.Position()), rotation.value_or(object.Rotation())});
}

bool PhysicsWorld::IsSleeping(const Rigidbody& component) const {
    const btRigidBody* const rigid = impl_->Rigid(component);
    return rigid && rigid->getActivationState() == ISLAND_SLEEPING;
}

// The velocities are cleared as well, so the body doesn't resume its old motion when something
// wakes it.
void PhysicsWorld::Sleep(Rigidbody& component) {
    btRigidBody* const rigid = impl_->Rigid(component);
    if (!rigid || component.IsKinematic()) return;
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Rigidbody& component) {
    if (btRigidBody* const rigid = impl_->Rigid(component); rigid && !component.IsKinematic()) rigid->activate(true);
}

// A snapshot for code that works out impulses of its own, such as joints before the solver. The
// gains are what the forces gathered so far, and gravity, will add to the velocities in the coming
// step. A kinematic body leaves the inverse mass and inertia at their defaults.
PhysicsWorld::Dynamics PhysicsWorld::BodyDynamics(const Rigidbody& component) const {
    const btRigidBody* const rigid = impl_->Rigid(component);
    if (!rigid || component.IsKinematic()) {
        return {.centerOfMass = WorldCenterOfMass(component),
                .velocity = Velocity(component),
                .angularVelocity = AngularVelocity(component)};
    }
    const float dt = Time::Delta();
    const Mat3 axes = ToMat(rigid->getWorldTransform().getBasis());
    const Vec3 inverse = ToVec(rigid->getInvInertiaDiagLocal());
    // The inverse inertia is diagonal in the body's frame; this turns it into world axes.
    const Mat3 inverseInertia = axes * Mat3(inverse.x, 0, 0, 0, inverse.y, 0, 0, 0, inverse.z) * glm::transpose(axes);
    const float inverseMass = rigid->getInvMass();
    const Vec3 gravity = component.useGravity ? gravity_ : kZero;
    return {.inverseMass = inverseMass,
            .inverseInertia = inverseInertia,
            .centerOfMass = ToVec(rigid->getCenterOfMassPosition()),
            .velocity = ToVec(rigid->getLinearVelocity()),
            .angularVelocity = ToVec(rigid->getAngularVelocity()),
            .velocityGain = (ToVec(rigid->getTotalForce()) * inverseMass + gravity) * dt,
            .angularGain = inverseInertia * ToVec(rigid->getTotalTorque()) * dt};
}

// Unlike AddForce this doesn't wake the body.
void PhysicsWorld::ApplyImpulse(Rigidbody& component, Vec3 impulse, Vec3 worldPoint) {
    btRigidBody* const rigid = impl_->Rigid(component);
    if (!rigid || component.IsKinematic() || !IsFinite(impulse)) return;
    rigid->applyImpulse(Bt(impulse), Bt(worldPoint) - rigid->getCenterOfMassPosition());
}

// Colliders

void PhysicsWorld::Add(Collider& collider) {
    Impl& impl = *impl_;
    if (impl.Slot(collider)) return;
    if (auto* const wheel = dynamic_cast<WheelCollider*>(&collider)) impl.wheels.emplace_back(wheel);
    int index;
    if (impl.freeColliders.empty()) {
        index = static_cast<int>(impl.colliders.size());
        impl.colliders.emplace_back();
    } else {
        index = impl.freeColliders.back();
        impl.freeColliders.pop_back();
    }
    auto slot = std::make_unique<ColliderSlot>();
    slot->impl = &impl;
    slot->index = index;
    slot->collider = &collider;
    slot->generation = collider.Life().Generation();
    ShapeKind kind = ShapeKind::None;
    if (dynamic_cast<WheelCollider*>(&collider))
        kind = ShapeKind::Wheel;
    else if (dynamic_cast<BoxCollider*>(&collider))
        kind = ShapeKind::Box;
    else if (dynamic_cast<SphereCollider*>(&collider))
        kind = ShapeKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(&collider))
        kind = ShapeKind::Capsule;
    else if (dynamic_cast<MeshCollider*>(&collider))
        kind = ShapeKind::Mesh;
    slot->key.kind = kind;
    slot->key.version = ~collider.shapeVersion_;  // so that the first sync builds it
    collider.slot_ = index;
    impl.colliders[index] = std::move(slot);
    structureChanged_ = true;
}

// Takes the shape out of the compound and the world before the slot that owns it is destroyed. The
// index has to be saved to the free list before the reset.
void PhysicsWorld::Remove(Collider& collider) {
    Impl& impl = *impl_;
    ColliderSlot* const slot = impl.Slot(collider);
    if (!slot) return;
    impl.Detach(*slot);
    impl.RemoveOwnObject(*slot);
    if (slot->key.kind == ShapeKind::Wheel) {
        std::erase_if(impl.wheels, [&](const Ref<WheelCollider>& wheel) { return wheel.Get() == &collider; });
    }
    slot->collider = nullptr;
    impl.freeColliders.push_back(slot->index);
    impl.colliders[slot->index].reset();
    collider.slot_ = -1;
    structureChanged_ = true;
}

Bounds PhysicsWorld::WorldBounds(const Collider& collider) {
    Impl& impl = *impl_;
    if (const auto* wheel = dynamic_cast<const WheelCollider*>(&collider)) {
        if (!collider.IsActiveAndEnabled()) return {};
        // A wheel has no shape in Bullet, so its bounds are a cube of twice its radius around its
        // present pose.
        return Bounds::Around(wheel->GetWorldPose().position, Vec3(2 * wheel->radius));
    }
    impl.Sync(false);
    const ColliderSlot* const slot = impl.Slot(collider);
    if (!slot || !slot->shape) return {};
    btVector3 low, high;
    slot->shape->getAabb(impl.ShapeTransform(*slot), low, high);
    return {ToVec(low), ToVec(high)};
}

Vec3 PhysicsWorld::ClosestPoint(const Collider& collider, Vec3 point) {
    Impl& impl = *impl_;
    if (const auto* wheel = dynamic_cast<const WheelCollider*>(&collider)) {
        const Vec3 center = wheel->GetWorldPose().position;
        // The wheel is treated as a sphere here.
        return Distance(point, center) <= wheel->radius ? point : center + Normalized(point - center) * wheel->radius;
    }
    impl.Sync(false);
    const ColliderSlot* const slot = impl.Slot(collider);
    if (!slot || !slot->shape) return point;
    const btTransform transform = impl.ShapeTransform(*slot);
    // For a concave mesh this is the closest point of the box around it, which may lie off the
    // surface itself.
    if (!slot->convex) return WorldBounds(collider).ClosestPoint(point);
    btGjkEpaSolver2::sResults results;
    const btScalar distance = btGjkEpaSolver2::SignedDistance(
        Bt(point), 0, static_cast<const btConvexShape*>(slot->shape.get()), transform, results);
    // A point inside, or on the surface, is its own closest point.
    return distance <= 0 ? point : ToVec(results.witnesses[0]);
}

void PhysicsWorld::Add(Joint& joint) {
    // A joint is listed once however often it is added, so it isn't solved twice in a step.
    if (std::ranges::find(joints_, Ref<Joint>(joint)) == joints_.end()) joints_.emplace_back(joint);
}

void PhysicsWorld::Remove(Joint& joint) {
    std::erase_if(joints_, [&](const Ref<Joint>& entry) { return entry.Get() == &joint; });
}

void* PhysicsWorld::NativeBody(const Rigidbody& body) const { return impl_->Rigid(body); }

void* PhysicsWorld::NativeWorld() { return &impl_->world; }

}  // namespace slipline
