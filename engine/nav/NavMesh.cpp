/*
 * Builds a walkable mesh from ground triangles, answers position and path queries on it, and moves
 * agents over it. Scene colliders are turned into triangles, Recast turns those into polygons, and
 * Detour loads the polygons for queries. An agent remembers its polygon, its point on the mesh and
 * the transform position it last wrote, and checks these before it moves or plans. A destination
 * becomes a list of corners, which the per-frame update walks off through the same surface-bound
 * move that callers can use directly.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/scene/Engine.h"

namespace eng {

namespace {
constexpr unsigned short kWalkFlag = 1;  // Detour's default filter finds nothing without a flag

// Owns Recast's intermediate results, so each early return in Build frees what exists so far;
// Recast's free functions accept null for stages not yet reached. The context is created with
// logging and timers off.
struct RecastBuild {
    rcContext ctx{false};
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastBuild() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}
}  // namespace

NavMesh::~NavMesh() {
    // The query goes first because it holds a pointer to the mesh.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Runs the Recast stages in order and hands the result to Detour as a single tile. On failure it
// returns null and, if error is given, puts a message there.
std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const NavMeshSettings& s, std::string* error) {
    int nv = static_cast<int>(vertices.size());
    int nt = static_cast<int>(indices.size() / 3);
    // This check also makes taking the address of vertices[0] below valid, as an empty scene
    // arrives here with no vertices.
    if (nv < 3 || nt < 1) {
        Fail(error, "Navigation mesh: no ground triangles");
        return nullptr;
    }
    for (int i : indices)
        if (i < 0 || i >= nv) {
            Fail(error, "Navigation mesh: a triangle index is out of range");
            return nullptr;
        }
    // Recast reads the vertices as packed x, y, z floats, so Vec3 must consist of exactly those
    // three.
    const float* verts = &vertices[0].x;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants the agent in whole cells, rounded to the strict side: height and radius up,
    // climb down. With 0.3 cells a radius of 0.5 becomes 2 cells; with a cell height of 0.2 a
    // climb of 0.5 becomes 2, not 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // 12 world units expressed in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: isolated regions under 64 cells are dropped, and those under 400
    // are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // A perfectly flat ground needs some height in its bounds.
    cfg.bmax[1] += s.agentHeight;
    cfg.bmin[1] -= cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastBuild b;
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    b.hf = rcAllocHeightfield();
    if (!b.hf ||
        !rcCreateHeightfield(&b.ctx, *b.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(error, "Navigation mesh: the ground is too large for one grid");
        return nullptr;
    }
    // Marks triangles whose normal lies within maxSlope degrees of up. The winding decides the
    // normal, so ground wound the other way stays unwalkable; steep triangles are still
    // rasterized, as obstacles.
    rcMarkWalkableTriangles(&b.ctx, cfg.walkableSlopeAngle, verts, nv, indices.data(), nt, areas.data());
    rcRasterizeTriangles(&b.ctx, verts, nv, indices.data(), areas.data(), nt, *b.hf, cfg.walkableClimb);
    // The order matters: first low steps within the climb height become walkable, then spans
    // beside too deep a drop lose that, and last those without headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&b.ctx, cfg.walkableClimb, *b.hf);
    rcFilterLedgeSpans(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf);
    rcFilterWalkableLowHeightSpans(&b.ctx, cfg.walkableHeight, *b.hf);
    b.chf = rcAllocCompactHeightfield();
    b.cset = rcAllocContourSet();
    b.pmesh = rcAllocPolyMesh();
    b.dmesh = rcAllocPolyMeshDetail();
    // Each stage reads the one before, and the chain stops at the first failure. Eroding by the
    // agent's radius comes before the regions are made, so later queries can treat the agent as a
    // point.
    if (!rcBuildCompactHeightfield(&b.ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf, *b.chf) ||
        !rcErodeWalkableArea(&b.ctx, cfg.walkableRadius, *b.chf) || !rcBuildDistanceField(&b.ctx, *b.chf) ||
        !rcBuildRegions(&b.ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&b.ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset) ||
        !rcBuildPolyMesh(&b.ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh) ||
        !rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *b.dmesh)) {
        Fail(error, "Navigation mesh: the build failed");
        return nullptr;
    }
    // Recast can succeed with an empty result, so this case needs its own check.
    if (b.pmesh->npolys == 0) {
        Fail(error, "Navigation mesh: nothing walkable (check that ground triangles face up)");
        return nullptr;
    }
    for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams p;
    // Fields not set below stay zero: the tile sits at grid position 0, 0 and has no off-mesh
    // connections.
    std::memset(&p, 0, sizeof(p));
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    p.detailMeshes = b.dmesh->meshes;
    p.detailVerts = b.dmesh->verts;
    p.detailVertsCount = b.dmesh->nverts;
    p.detailTris = b.dmesh->tris;
    p.detailTriCount = b.dmesh->ntris;
    // Detour takes these in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Fail(error, "Navigation mesh: Detour refused the mesh data");
        return nullptr;
    }
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; after a failure it is
    // still ours to free.
    if (dtStatusFailed(nav->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail(error, "Navigation mesh: Detour could not load the mesh");
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    // 4096 caps the search nodes. A search that runs out of them ends with a partial path.
    if (dtStatusFailed(nav->query_->init(nav->mesh_, 4096))) {
        Fail(error, "Navigation mesh: Detour could not make a query");
        return nullptr;
    }
    nav->filter_ = std::make_unique<dtQueryFilter>();
    return nav;
}

std::unique_ptr<NavMesh> NavMesh::BuildFromScene(const NavMeshSettings& s, std::string* error) {
    std::vector<Vec3> verts;
    std::vector<int> idx;
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        // a b c d counter-clockwise seen from above: (b - a) x (c - a) points up.
        int base = static_cast<int>(verts.size());
        for (const Vec3& v : {a, b, c, d}) verts.push_back(v);
        // Triangles a b c and a c d, with the indices shifted to where this quad's vertices begin.
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    };
    Engine::Current().ForEachObject([&](SceneObject& o) {
        for (const auto& k : o.components()) {
            auto* c = dynamic_cast<Collider*>(k.get());
            if (!c || !c->isActiveAndEnabled() || c->isTrigger()) continue;
            const Transform& t = o.transform();
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                if (c->attachedRigidBody()) continue;
                Vec3 h = box->size() * 0.5f;
                Vec3 m = box->center();
                // Only the top face counts as ground. A size of (2, 1, 4) gives corners at x ±1, y
                // +0.5 and z ±2 from the centre, before the transform.
                auto P = [&](float x, float z) { return t.TransformPoint(m + Vec3{x, h.y, z}); };
                quad(P(-h.x, -h.z), P(-h.x, h.z), P(h.x, h.z), P(h.x, -h.z));
            } else if (dynamic_cast<PlaneCollider*>(c)) {
                // A plane has no edges of its own, so it enters as a square: a planeHalfSize of 50
                // gives 100 by 100 before the transform.
                float e = s.planeHalfSize;
                auto P = [&](float x, float z) { return t.TransformPoint(c->center() + Vec3{x, 0, z}); };
                quad(P(-e, -e), P(-e, e), P(e, e), P(e, -e));
            } else if (auto* mesh = dynamic_cast<MeshCollider*>(c); mesh && mesh->mesh()) {
                // Taken before the vertices are appended: with 100 already collected, the mesh's
                // index 3 becomes 103.
                int base = static_cast<int>(verts.size());
                for (const Vec3& v : mesh->mesh()->vertices) verts.push_back(t.TransformPoint(v));
                for (int i : mesh->mesh()->indices) idx.push_back(base + i);
            }
        }
        return true;
    });
    return Build(verts, idx, s, error);
}

bool NavMesh::SamplePosition(const Vec3& p, Vec3& onMesh, const Vec3& extent) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when no polygon lies within the extent, so the reference is
    // tested too. onMesh is left untouched on failure.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extent.x, filter_.get(), &ref, nearest)) || !ref)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it straight into
// corners, the first being the start. An unreachable target still gives true, with a path that
// ends as near as the search got.
bool NavMesh::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    // Half extents: an end may lie up to 2 units sideways and 4 up or down from the mesh.
    const float ext[3] = {2, 4, 2};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    query_->findNearestPoly(&from.x, ext, filter_.get(), &a, pa);
    query_->findNearestPoly(&to.x, ext, filter_.get(), &b, pb);
    if (!a || !b) return false;
    constexpr int kMax = 256;
    dtPolyRef polys[kMax];
    int n = 0;
    if (dtStatusFailed(query_->findPath(a, b, pa, pb, filter_.get(), polys, &n, kMax)) || n == 0)
        return false;
    float end[3] = {pb[0], pb[1], pb[2]};
    // The last polygon differs from the target's when the path is partial; the end then moves to
    // the point of that polygon closest to the target.
    if (polys[n - 1] != b) query_->closestPointOnPoly(polys[n - 1], pb, end, nullptr);
    float straight[kMax * 3];
    int count = 0;
    query_->findStraightPath(pa, end, polys, n, straight, nullptr, nullptr, &count, kMax);
    for (int i = 0; i < count; ++i)
        corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    return count > 0;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* m = mesh_;
    // Build makes a single-tile mesh, so tile 0 holds all the polygons.
    const dtMeshTile* tile = m->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// ---- the system ----

NavigationSystem& NavigationSystem::Get() {
    Engine& e = Engine::Current();
    if (NavigationSystem* s = e.GetSystem<NavigationSystem>()) return *s;
    return e.AddSystem<NavigationSystem>();
}

// ---- agents ----

NavMesh* NavMeshAgent::Mesh() {
    // Only a found system is cached, so an agent enabled before the system exists looks again on
    // each call. The lookup does not create one, unlike NavigationSystem::Get.
    if (!system_) {
        Engine* e = Engine::CurrentOrNull();
        system_ = e ? e->GetSystem<NavigationSystem>() : nullptr;
    }
    return system_ ? system_->navMesh() : nullptr;
}

void NavMeshAgent::OnEnable() {
    Place();
}

bool NavMeshAgent::Place() {
    // The transform sits baseOffset above the mesh, so the search starts that much lower; Apply
    // adds it back.
    return Warp(transform().position() - Vec3{0, baseOffset, 0});
}

bool NavMeshAgent::Warp(const Vec3& p) {
    NavMesh* mesh = Mesh();
    // Cleared first, so a failed warp leaves the agent unplaced and the next Move or
    // SetDestination tries again.
    polyRef_ = 0;
    if (!mesh) return false;
    const float ext[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    mesh->query()->findNearestPoly(&p.x, ext, &mesh->filter(), &ref, nearest);
    if (!ref) return false;
    polyRef_ = ref;
    placedOn_ = mesh;
    position_ = {nearest[0], nearest[1], nearest[2]};
    Apply();
    return true;
}

// Places the agent anew if it has no polygon, if the mesh was replaced (polygon references belong
// to one mesh), or if something else moved the transform since Apply last wrote it.
bool NavMeshAgent::EnsurePlaced(NavMesh* mesh) {
    const Transform& t = transform();
    // A root's world position is its local one: no need to bring the world pose up to date.
    if (!polyRef_ || placedOn_ != mesh || (t.parent() ? t.position() : t.localPosition()) != lastWritten_)
        return Place();
    return true;
}

void NavMeshAgent::Apply() {
    lastWritten_ = position_ + Vec3{0, baseOffset, 0};
    Transform& t = transform();
    if (t.parent())
        t.setPosition(lastWritten_);
    else
        t.setLocalPosition(lastWritten_);
}

void NavMeshAgent::Move(const Vec3& offset) {
    NavMesh* mesh = Mesh();
    if (!mesh) return;
    if (!EnsurePlaced(mesh)) return;
    Vec3 target = position_ + offset;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    float result[3];
    dtQueryFilter const& f = mesh->filter();
    // Slides along the mesh's borders instead of crossing them. The last visited polygon is where
    // the move ended and becomes the agent's new one.
    if (dtStatusFailed(mesh->query()->moveAlongSurface(static_cast<dtPolyRef>(polyRef_), &position_.x,
                                                       &target.x, &f, result, visited, &nvisited,
                                                       kMaxVisited)) ||
        nvisited == 0)
        return;
    dtPolyRef ref = visited[nvisited - 1];
    float h = result[1];
    // moveAlongSurface does not fit the height to the surface, so it is read from the polygon; if
    // that fails, the height from the move stays.
    if (dtStatusSucceed(mesh->query()->getPolyHeight(ref, result, &h))) result[1] = h;
    polyRef_ = ref;
    position_ = {result[0], result[1], result[2]};
    Apply();
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    NavMesh* mesh = Mesh();
    // The old path goes first, so a failed call also stops the agent.
    corners_.clear();
    if (!mesh || !EnsurePlaced(mesh)) return false;
    if (!mesh->FindPath(position_, target, corners_)) return false;
    if (!corners_.empty()) corners_.erase(corners_.begin());  // the start itself
    return true;
}

// Length of the path still ahead, not the straight line: from (0, 0, 0) over (3, 0, 0) to (3, 0,
// 4) it is 3 + 4 = 7. Without a path it is 0.
float NavMeshAgent::remainingDistance() const {
    float d = 0;
    Vec3 at = position_;
    for (const Vec3& c : corners_) {
        d += Vec3::Distance(at, c);
        at = c;
    }
    return d;
}

void NavMeshAgent::OnUpdate() {
    if (corners_.empty()) return;
    // The distance for this frame is spent across corners: with 0.5 to go and a corner 0.2 away,
    // the agent walks 0.2, drops the corner and has 0.3 left for the next.
    float budget = speed * Time::deltaTime();
    while (budget > 0.0f && !corners_.empty()) {
        // The stopping distance applies to the last corner only, so the agent does not halt at a
        // turn on the way.
        if (corners_.size() == 1 && remainingDistance() <= stoppingDistance) {
            corners_.clear();
            break;
        }
        Vec3 to = corners_.front() - position_;
        float len = to.magnitude();
        float stepLen = len < budget ? len : budget;
        // The length test avoids dividing by zero when the agent already stands on the corner.
        if (len > 1e-5f) Move(to / len * stepLen);
        budget -= stepLen;
        // A corner is dropped by the distance asked for, not by where Move ended. Each pass thus
        // uses up the budget or removes a corner, and the loop ends even if Move does nothing.
        if (len - stepLen < 1e-3f) corners_.erase(corners_.begin());
        if (len <= 1e-5f) continue;
    }
}

}  // namespace eng
