#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>

#include "platform/navigation/navigation.h"

namespace slipline {
namespace {

/// m: a new destination this close to the current one keeps the path.
constexpr float kKeepDestination = 0.5f;
/// m: a corner this close to the object counts as reached.
constexpr float kReachedCorner = 0.05f;

}  // namespace

bool NavMeshAgent::SetDestination(Vec3 destination) {
    // Measured from where the path was planned to, so that a target that creeps away is followed.
    const bool moved = !wantsPath_ || Distance(destination, plannedTo_) > kKeepDestination;
    destination_ = destination;
    wantsPath_ = true;
    if (moved) replan_ = true;
    Refresh();
    return corridor_ && corridor_->IsValid();
}

void NavMeshAgent::ResetPath() {
    wantsPath_ = false;
    replan_ = false;
    if (corridor_) corridor_->Reset();
    path_.Clear();
}

void NavMeshAgent::OnDisable() { ResetPath(); }

bool NavMeshAgent::IsOnNavMesh() {
    const Vec3 at = object.Position();
    const std::shared_ptr<const NavMesh> mesh = Navigation::MeshNear(at, std::hypot(radius, height));
    if (!mesh) return false;
    const std::optional<NavMeshHit> hit = mesh->SamplePosition(at, std::hypot(radius, height));
    return hit && Length(Vec2{hit->position.x - at.x, hit->position.z - at.z}) <= radius &&
           std::abs(hit->position.y - at.y) <= height;
}

bool NavMeshAgent::HasPath() {
    Refresh();
    return corridor_ && corridor_->IsValid();
}

bool NavMeshAgent::IsPathPartial() { return HasPath() && corridor_->IsPartial(); }

const NavMeshPath& NavMeshAgent::Path() {
    Refresh();
    return path_;
}

float NavMeshAgent::RemainingDistance() { return Path().Length(); }

Vec3 NavMeshAgent::DesiredVelocity() {
    const NavMeshPath& path = Path();
    if (path.corners.size() < 2) return Vec3{0};
    const Vec3 at = path.corners.front();
    std::size_t next = 1;
    while (next + 1 < path.corners.size() && Distance(at, path.corners[next]) < kReachedCorner) ++next;
    const float remaining = path.Length();
    if (remaining <= stoppingDistance) return Vec3{0};
    float wanted = speed;
    if (autoBraking && acceleration > 0) {
        // The speed from which braking at `acceleration` stops at the end.
        wanted = std::min(wanted, std::sqrt(2 * acceleration * (remaining - stoppingDistance)));
    }
    return Normalized(path.corners[next] - at) * wanted;
}

bool NavMeshAgent::Replan() {
    replan_ = false;
    plannedTo_ = destination_;
    const Vec3 at = object.Position();
    const std::shared_ptr<const NavMesh> mesh = Navigation::MeshNear(at, std::hypot(radius, height));
    if (!mesh) {
        if (corridor_) corridor_->Reset();
        return false;
    }
    if (!corridor_ || corridor_->Mesh() != mesh) corridor_ = std::make_unique<NavMeshCorridor>(mesh);
    return corridor_->Plan(at, destination_, Vec3{radius, height, radius});
}

void NavMeshAgent::Refresh() {
    if (!wantsPath_) return;
    // A mesh whose surface went away is planned over no more.
    if (corridor_ && corridor_->IsValid() && !Navigation::Offers(*corridor_->Mesh())) replan_ = true;
    const std::uint32_t pose = object.WorldPoseVersion();
    const bool moved = !seenAny_ || pose != seenPose_;
    seenPose_ = pose;
    seenAny_ = true;
    if (!replan_ && !moved) return;

    const bool kept = !replan_ && corridor_ && corridor_->MoveStart(object.Position(), radius);
    if (!kept && !Replan()) {
        path_.Clear();
        return;
    }
    corridor_->Corners(path_);
}

}  // namespace slipline
