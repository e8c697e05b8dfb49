/*
 * Bakes collision triangles into a Detour navigation mesh and finds paths on it. Bake sizes a
 * voxel grid, runs Recast's steps over it and packs the polygons into a single tile. Queries first
 * snap their points to polygons, then search for a chain of polygons, and last pull a straight
 * line of corners through it. A corridor keeps such a chain so that its start can move without a
 * new search. Queries on a mesh, including those of its corridors, write to the same scratch
 * arrays, so they must not overlap, and each copies its result out before the next. The last part
 * turns colliders into triangles for a bake.
 */
#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace slipline {
namespace {

// Bake sets this on walkable polygons, and the query filter lets through just the polygons that
// have it.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxPathPolygons = 2048;  ///< A lap of a track crosses a few hundred.
// Detour stops writing at this many corners, which cuts a longer line short.
constexpr int kMaxCorners = 512;
// The most nodes that one search can hold; a search that runs out of them answers with a partial
// path.
constexpr int kSearchNodes = 8192;
/// A grid of more cells than this is refused rather than eating the memory of a phone.
constexpr double kMostCells = 16.0 * 1024 * 1024;

// Detour takes and gives plain float triples; components carry over as they are.
const float* Raw(const Vec3& v) { return &v.x; }
Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

/// Recast's intermediate products, freed however the bake ends.
struct BakeScratch {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

    BakeScratch() = default;
    BakeScratch(const BakeScratch&) = delete;
    BakeScratch& operator=(const BakeScratch&) = delete;
    ~BakeScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Recast counts most sizes in cells. Height and radius round up and climb rounds down, so the grid
// doesn't let through an agent that wouldn't fit: with cells of 0.2, a radius of 0.5 becomes 3
// cells and a climb of 0.5 becomes 2. Both cell sizes must be above zero, which Bake checks first.
rcConfig GridConfig(const NavMeshBuildSettings& settings, const Bounds& bounds) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / settings.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    // Border edges longer than 12 units are split; with cells of 0.25 that is 48 cells.
    config.maxEdgeLen = static_cast<int>(12 / settings.cellSize);
    // In cells: how far a simplified outline may stray from the raw one.
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = static_cast<int>(settings.minRegionArea / (settings.cellSize * settings.cellSize));
    // Areas are counted in cells, hence the squared size: 20 square units with cells of 0.25 are
    // 320 cells. Regions below this are merged into a neighbour where possible, while isolated
    // ones below minRegionArea are dropped.
    config.mergeRegionArea = static_cast<int>(20 / (settings.cellSize * settings.cellSize));
    // The most corners that a Detour polygon can hold; more would make the tile's creation fail.
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Unlike the sizes above, the two detail settings are in world units: a height sample every
    // six cells, off by at most about one cell's height.
    config.detailSampleDist = settings.cellSize * 6;
    config.detailSampleMaxError = settings.cellHeight;
    rcVcopy(config.bmin, Raw(bounds.min));
    rcVcopy(config.bmax, Raw(bounds.max));
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

/// The steps of Recast, from triangles to the polygons with their height detail. False at the first that fails.
bool BuildPolygons(const CollisionMesh& triangles, const rcConfig& config, BakeScratch& scratch) {
    // False turns off Recast's own logging and timers.
    rcContext context(false);
    const int vertexCount = static_cast<int>(triangles.vertices.size());
    const int triangleCount = static_cast<int>(triangles.indices.size() / 3);
    // Recast wants signed indices. Rounding down to whole triangles drops a leftover: 7 indices
    // give 2 triangles.
    const std::vector<int> indices(triangles.indices.begin(), triangles.indices.begin() + 3 * triangleCount);
    // Triangles start as unwalkable; the marking step below raises just those that are flat
    // enough.
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    // Reads the vertices as one run of floats, three to each, and needs at least one vertex, which
    // Bake has made sure of.
    const float* const vertices = Raw(triangles.vertices.front());

    if (!rcCreateHeightfield(&context, *scratch.solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch))
        return false;
    // Must come before rasterizing, which copies each triangle's area into the spans it makes.
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, indices.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, indices.data(), areas.data(), triangleCount,
                              *scratch.solid, config.walkableClimb))
        return false;
    // Makes low obstacles such as kerbs walkable when they rise no more than the climb above
    // walkable ground. It has to run before the ledge filter, since it could make spans walkable
    // again that the other had ruled out.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *scratch.solid);
    // Takes out spans beside a drop deeper than the climb.
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *scratch.solid);
    // Takes out spans with too little headroom for the agent.
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *scratch.solid);
    // Each step reads what the one before it wrote, and the chain stops at the first failure.
    // Eroding by the agent's radius comes before the regions, so that the finished mesh can treat
    // the agent as a point. The border size is 0 because there are no neighbouring tiles to match.
    return rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *scratch.solid,
                                     *scratch.compact) &&
           rcErodeWalkableArea(&context, config.walkableRadius, *scratch.compact) &&
           rcBuildDistanceField(&context, *scratch.compact) &&
           rcBuildRegions(&context, *scratch.compact, 0, config.minRegionArea, config.mergeRegionArea) &&
           rcBuildContours(&context, *scratch.compact, config.maxSimplificationError, config.maxEdgeLen,
                           *scratch.contours) &&
           rcBuildPolyMesh(&context, *scratch.contours, config.maxVertsPerPoly, *scratch.polygons) &&
           rcBuildPolyMeshDetail(&context, *scratch.polygons, *scratch.compact, config.detailSampleDist,
                                 config.detailSampleMaxError, *scratch.detail);
}

// The status covers a search that couldn't reach the goal. Comparing the last polygon also catches
// a chain cut off by a full buffer, which Detour reports with a different flag.
bool EndsShort(dtStatus status, dtPolyRef last, dtPolyRef end) {
    return dtStatusDetail(status, DT_PARTIAL_RESULT) || last != end;
}

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    // Scratch for the queries, which all run on the main thread.
    mutable std::array<dtPolyRef, kMaxPathPolygons> polygons{};
    mutable std::array<float, 3 * kMaxCorners> corners{};

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        // The query points at the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    /// The nearest polygon within half sizes `extents`, and the nearest point of it; 0 when there is none.
    dtPolyRef Nearest(Vec3 point, Vec3 extents, Vec3& nearest) const {
        dtPolyRef found = 0;
        // Detour leaves `nearest` unwritten when it finds no polygon, so callers must test the
        // result before they use the point.
        if (dtStatusFailed(query->findNearestPoly(Raw(point), Raw(extents), &filter, &found, &nearest.x))) return 0;
        return found;
    }

    /// The straight path through `count` polygons into `path`, which keeps its room.
    void Straighten(Vec3 from, Vec3 to, const dtPolyRef* through, int count, NavMeshPath& path) const {
        // Stays 0 if Detour refuses the input, which leaves the path without corners. The two null
        // arguments decline the corner flags and polygons.
        int written = 0;
        query->findStraightPath(Raw(from), Raw(to), through, count, corners.data(), nullptr, nullptr, &written,
                                kMaxCorners);
        path.corners.resize(written);
        for (int i = 0; i < written; ++i) path.corners[i] = ToVec(&corners[3 * i]);
    }

    // The normal of the flat polygon, not of its finer height detail, and turned to point up.
    Vec3 Normal(dtPolyRef polygon) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh->getTileAndPolyByRef(polygon, &tile, &poly))) return kUp;
        // Newell's method, which suits any convex polygon.
        Vec3 normal{0};
        for (int i = 0; i < poly->vertCount; ++i) {
            const Vec3 a = ToVec(&tile->verts[3 * poly->verts[i]]);
            const Vec3 b = ToVec(&tile->verts[3 * poly->verts[(i + 1) % poly->vertCount]]);
            // Each edge adds its share, and the sum is the normal with twice the polygon's area as
            // its length. The unit square (0,0,0), (0,0,1), (1,0,1), (1,0,0) gets 2 in y from its
            // third edge and 0 from the others.
            normal += Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
        }
        normal = Normalized(normal);
        // The sign depends on which way round the corners run, and walkable ground faces up.
        if (normal.y < 0) normal = -normal;
        return normal == Vec3{0} ? kUp : normal;
    }
};

float NavMeshPath::Length() const {
    if (status == Status::Invalid) return 0;
    float length = 0;
    // Starts at the second corner, so a path of one corner or none has length 0. Corners (0,0,0),
    // (3,0,0), (3,0,4) give 3 + 4 = 7.
    for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl, const NavMeshBuildSettings& settings, Bounds bounds)
    : impl_(std::move(impl)), settings_(settings), bounds_(bounds) {}

NavMesh::~NavMesh() = default;

// Answers null whenever there is no mesh to give. Having no triangles or no walkable ground is an
// ordinary outcome and logs nothing; bad cell sizes, a grid that is too large and failed Recast
// steps log an error.
std::shared_ptr<NavMesh> NavMesh::Bake(const CollisionMesh& triangles, const NavMeshBuildSettings& settings) {
    if (triangles.indices.size() < 3 || triangles.vertices.empty()) return nullptr;
    if (settings.cellSize <= 0 || settings.cellHeight <= 0) {
        Log::Error("A navigation mesh needs cells of some size");
        return nullptr;
    }
    Bounds bounds;
    for (const Vec3& vertex : triangles.vertices) bounds.Include(vertex);
    const rcConfig config = GridConfig(settings, bounds);
    // Multiplied as doubles, because the product of two large ints could overflow and slip under
    // the limit. The limit equals a grid of 4096 by 4096 cells.
    if (static_cast<double>(config.width) * config.height > kMostCells) {
        Log::Error("A navigation mesh of {} by {} cells is too large to bake", config.width, config.height);
        return nullptr;
    }

    BakeScratch scratch;
    if (!BuildPolygons(triangles, config, scratch)) {
        Log::Error("Baking a navigation mesh failed");
        return nullptr;
    }
    rcPolyMesh& polygons = *scratch.polygons;
    if (polygons.npolys == 0) return nullptr;
    // Recast leaves the flags at zero, and the filter rejects a polygon without flags, so no path
    // would be found if this were left out.
    for (int i = 0; i < polygons.npolys; ++i)
        polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The pointers below lead into `scratch`. dtCreateNavMeshData copies what it needs into one
    // block, so the scratch can be freed when Bake returns.
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = scratch.detail->meshes;
    params.detailVerts = scratch.detail->verts;
    params.detailVertsCount = scratch.detail->nverts;
    params.detailTris = scratch.detail->tris;
    params.detailTriCount = scratch.detail->ntris;
    // In world units again, unlike the cell counts in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree of bounding boxes speeds up the search for polygons near a point.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("A navigation mesh of {} polygons and {} corners is too large for one tile", polygons.npolys,
                   polygons.nverts);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // With this flag the mesh frees the block itself, but it takes it over only when init
    // succeeds; after a failure the block is still ours to free.
    if (dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    // Returning destroys `impl`, which frees the mesh and the block with it.
    if (dtStatusFailed(impl->query->init(impl->mesh, kSearchNodes))) return nullptr;
    impl->filter.setIncludeFlags(kWalkableFlag);
    impl->filter.setExcludeFlags(0);
    return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl), settings, bounds));
}

int NavMesh::PolygonCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    // Bake makes a single tile, so the first one holds all the polygons.
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
    // Written as a negation so that NaN is turned away too.
    if (!(maxDistance > 0)) return std::nullopt;
    Vec3 nearest;
    const dtPolyRef polygon = impl_->Nearest(point, Vec3{maxDistance}, nearest);
    if (!polygon) return std::nullopt;
    const float distance = Distance(point, nearest);
    // The search covers a box, whose corners lie farther off than its half size. With a
    // maxDistance of 1, a point 0.9 away in both x and z is inside the box, but its distance is
    // about 1.27, so it is refused.
    if (distance > maxDistance) return std::nullopt;
    return NavMeshHit{nearest, impl_->Normal(polygon), distance};
}

// False means that an end has no polygon nearby or that the search failed. A goal that can't be
// reached still answers true, with a partial path to the polygon where the search came closest.
bool NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const {
    path.Clear();
    Vec3 start, end;
    const dtPolyRef startPolygon = impl_->Nearest(from, kEndSearchExtents, start);
    const dtPolyRef endPolygon = impl_->Nearest(to, kEndSearchExtents, end);
    if (!startPolygon || !endPolygon) return false;

    int count = 0;
    const dtStatus status = impl_->query->findPath(startPolygon, endPolygon, Raw(start), Raw(end), &impl_->filter,
                                                   impl_->polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    const bool partial = EndsShort(status, impl_->polygons[count - 1], endPolygon);
    // The snapped goal isn't on the last polygon, so the end moves to that polygon's closest point
    // to the wanted goal; the line of corners must end inside the chain.
    if (partial) impl_->query->closestPointOnPoly(impl_->polygons[count - 1], Raw(to), &end.x, nullptr);
    impl_->Straighten(start, end, impl_->polygons.data(), count, path);
    path.status = partial ? NavMeshPath::Status::Partial : NavMeshPath::Status::Complete;
    return true;
}

struct NavMeshCorridor::Impl {
    dtPathCorridor corridor;
};

NavMeshCorridor::NavMeshCorridor(std::shared_ptr<const NavMesh> mesh)
    : mesh_(std::move(mesh)), impl_(std::make_unique<Impl>()) {
    // The same capacity as the scratch array that Plan fills, so a chain that was found fits.
    impl_->corridor.init(kMaxPathPolygons);
}

NavMeshCorridor::~NavMeshCorridor() = default;

// Clears the flags alone. The old polygons stay in the corridor, and `valid_` keeps them from
// being used until Plan replaces them.
void NavMeshCorridor::Reset() {
    valid_ = false;
    partial_ = false;
}

// Searches as CalculatePath does, but keeps the polygons rather than the corners. The caller sets
// how far from `from` the start may snap. After a failure the corridor is invalid, and the earlier
// plan is gone.
bool NavMeshCorridor::Plan(Vec3 from, Vec3 to, Vec3 startExtents) {
    Reset();
    if (!mesh_) return false;
    const NavMesh::Impl& native = mesh_->Native();
    Vec3 start, end;
    const dtPolyRef startPolygon = native.Nearest(from, startExtents, start);
    const dtPolyRef endPolygon = native.Nearest(to, NavMesh::kEndSearchExtents, end);
    if (!startPolygon || !endPolygon) return false;
    int count = 0;
    const dtStatus status = native.query->findPath(startPolygon, endPolygon, Raw(start), Raw(end), &native.filter,
                                                   native.polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    partial_ = EndsShort(status, native.polygons[count - 1], endPolygon);
    if (partial_) native.query->closestPointOnPoly(native.polygons[count - 1], Raw(to), &end.x, nullptr);
    // Has to come before setCorridor: this sets the position and cuts the chain to its first
    // polygon, while setCorridor sets the goal and the chain but leaves the position alone.
    impl_->corridor.reset(startPolygon, Raw(start));
    // Copies the polygons, so the mesh's scratch is free for the next query.
    impl_->corridor.setCorridor(Raw(end), native.polygons.data(), count);
    valid_ = true;
    return true;
}

// Moves the start without a new search: Detour slides it over the surface and adjusts the front of
// the chain. False means that the corridor is no longer valid, or wasn't before, and that Plan is
// needed.
bool NavMeshCorridor::MoveStart(Vec3 position, float tolerance) {
    if (!valid_) return false;
    const NavMesh::Impl& native = mesh_->Native();
    if (!impl_->corridor.movePosition(Raw(position), native.query, &native.filter)) {
        Reset();
        return false;
    }
    const Vec3 start = ToVec(impl_->corridor.getPos());
    // The slide stops at the mesh's edge, so a gap shows that the mover has left it: 3 units
    // outside with a tolerance of 1 ends the corridor. Height is left out, as the mover's own
    // position may lie above the surface.
    if (Length(Vec2{start.x - position.x, start.z - position.z}) > tolerance) {
        Reset();
        return false;
    }
    return true;
}

void NavMeshCorridor::Corners(NavMeshPath& path) const {
    if (!valid_) {
        path.Clear();
        return;
    }
    const dtPathCorridor& corridor = impl_->corridor;
    // Computed afresh from the present start, so the corners follow each MoveStart.
    mesh_->Native().Straighten(ToVec(corridor.getPos()), ToVec(corridor.getTarget()), corridor.getPath(),
                               corridor.getPathCount(), path);
    path.status = partial_ ? NavMeshPath::Status::Partial : NavMeshPath::Status::Complete;
}

namespace {

/// Appends a convex shape's triangle with its front outwards, away from `inside`.
void AppendOutward(CollisionMesh& into, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 inside) {
    // These refer into the vertex array, which must not grow while they are in use; only the
    // indices are added to here.
    const Vec3& pa = into.vertices[a];
    const Vec3& pb = into.vertices[b];
    const Vec3& pc = into.vertices[c];
    // Recast takes a triangle as facing along (b - a) x (c - a), the side from which its corners run clockwise.
    if (Dot(Cross(pb - pa, pc - pa), (pa + pb + pc) / 3.f - inside) < 0) std::swap(b, c);
    // Since the swap goes by geometry, callers may pass the corners either way round, and a
    // mirroring matrix needs no special case.
    into.indices.insert(into.indices.end(), {a, b, c});
}

void AppendBox(const Mat4& toWorld, Vec3 center, Vec3 size, CollisionMesh& into) {
    const auto first = static_cast<std::uint32_t>(into.vertices.size());
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number choose the sides, bit 0 for x, bit 1 for y and bit 2 for z:
        // corner 5 is binary 101, so +x, -y, +z. The faces below rely on this numbering.
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        into.vertices.push_back(Vec3(toWorld * Vec4(center + sign * size, 1)));
    }
    const Vec3 inside = Vec3(toWorld * Vec4(center, 1));
    // Each face by its four corners around it.
    constexpr std::array<std::array<std::uint32_t, 4>, 6> kFaces{
        {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}}};
    for (const auto& face : kFaces) {
        // Splits the face along the diagonal from its first corner to its third, which works
        // because the four are listed in order around it.
        AppendOutward(into, first + face[0], first + face[1], first + face[2], inside);
        AppendOutward(into, first + face[0], first + face[2], first + face[3], inside);
    }
}

/// A sphere (halfLength 0) or a capsule along local y of `axes`, as rings of a few segments.
void AppendRound(const Mat4& toWorld, Vec3 center, Quat axes, float radius, float halfLength, CollisionMesh& into) {
    constexpr int kSegments = 8;
    constexpr int kRingsPerCap = 3;
    const auto first = static_cast<std::uint32_t>(into.vertices.size());
    const auto place = [&](Vec3 local) { return Vec3(toWorld * Vec4(center + axes * local, 1)); };
    // The layout is the bottom pole, six rings of eight, then the top pole, 50 vertices in all;
    // `at` and `top` count on that order.
    into.vertices.push_back(place({0, -halfLength - radius, 0}));
    // Rings from the bottom cap's up to the top cap's.
    int rings = 0;
    for (int cap = 0; cap < 2; ++cap) {
        for (int ring = 1; ring <= kRingsPerCap; ++ring) {
            // The bottom rings lie at -67.5, -45 and -22.5 degrees and the top ones at 0, 30 and
            // 60. The equator belongs to the top cap alone, so a sphere doesn't get that ring
            // twice.
            const float angle =
                (cap == 0 ? -90 + 90.f * ring / (kRingsPerCap + 1) : 90.f * (ring - 1) / kRingsPerCap) * kDegToRad;
            const float y = (cap == 0 ? -halfLength : halfLength) + radius * std::sin(angle);
            for (int segment = 0; segment < kSegments; ++segment) {
                const float around = 2 * kPi * segment / kSegments;
                const float r = radius * std::cos(angle);
                into.vertices.push_back(place({r * std::cos(around), y, r * std::sin(around)}));
            }
            ++rings;
        }
    }
    into.vertices.push_back(place({0, halfLength + radius, 0}));
    const Vec3 inside = place({});
    const auto at = [&](int ring, int segment) {
        // The 1 skips the bottom pole, and the remainder wraps segment 8 back to 0, which closes
        // the ring.
        return first + 1 + static_cast<std::uint32_t>(ring * kSegments + (segment % kSegments));
    };
    const std::uint32_t bottom = first;
    const std::uint32_t top = first + 1 + static_cast<std::uint32_t>(rings * kSegments);
    for (int segment = 0; segment < kSegments; ++segment) {
        // Each pole is joined to its nearest ring by a fan of triangles; the loop below fills the
        // bands between rings with two triangles per segment.
        AppendOutward(into, bottom, at(0, segment), at(0, segment + 1), inside);
        AppendOutward(into, top, at(rings - 1, segment), at(rings - 1, segment + 1), inside);
        for (int ring = 0; ring + 1 < rings; ++ring) {
            AppendOutward(into, at(ring, segment), at(ring + 1, segment), at(ring + 1, segment + 1), inside);
            AppendOutward(into, at(ring, segment), at(ring + 1, segment + 1), at(ring, segment + 1), inside);
        }
    }
}

// Turns local y, along which AppendRound builds, onto the capsule's axis. Which end lands on which
// side doesn't matter, since a capsule's two ends are alike.
Quat AxisTurn(CapsuleCollider::Axis axis) {
    switch (axis) {
        case CapsuleCollider::Axis::X: return AngleAxis(90, kForward);
        case CapsuleCollider::Axis::Y: return kIdentity;
        case CapsuleCollider::Axis::Z: return AngleAxis(90, kRight);
    }
    return kIdentity;
}

}  // namespace

// Adds to what `into` already holds, in world space, so several colliders can be gathered for one
// bake. A mesh collider without a mesh, or a kind of collider not tested for here, adds nothing.
void AppendColliderTriangles(const Collider& collider, CollisionMesh& into) {
    const Mat4& toWorld = collider.object.Matrix();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AppendBox(toWorld, box->center, box->size, into);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        AppendRound(toWorld, sphere->center, kIdentity, sphere->radius, 0, into);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // The height includes both caps: height 2 and radius 0.5 leave a half length of 0.5. A
        // capsule shorter than its two caps becomes a sphere.
        const float halfLength = std::max(capsule->height / 2 - capsule->radius, 0.f);
        AppendRound(toWorld, capsule->center, AxisTurn(capsule->direction), capsule->radius, halfLength, into);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider); mesh && mesh->mesh) {
        // A mesh needn't be convex, so no inner point can tell its front from its back; the
        // winding of its own triangles is kept instead.
        const auto first = static_cast<std::uint32_t>(into.vertices.size());
        for (const Vec3& vertex : mesh->mesh->vertices) into.vertices.push_back(Vec3(toWorld * Vec4(vertex, 1)));
        // A mirroring scale turns every front to the back.
        const bool mirrored = glm::determinant(Mat3(toWorld)) < 0;
        const std::vector<std::uint32_t>& indices = mesh->mesh->indices;
        const auto count = static_cast<std::uint32_t>(mesh->mesh->vertices.size());
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Skips a triangle that names a vertex its mesh doesn't have. Shifted by `first`, such
            // an index could land on another collider's vertices or past the end.
            if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
            // For a mirrored mesh, the last two corners trade places: 0, 1, 2 is added as 0, 2, 1.
            into.indices.insert(into.indices.end(), {first + indices[i], first + indices[mirrored ? i + 2 : i + 1],
                                                     first + indices[mirrored ? i + 1 : i + 2]});
        }
    }
}

}  // namespace slipline
