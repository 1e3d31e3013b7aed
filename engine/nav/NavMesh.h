// A navigation mesh: the walkable surface of a scene's ground, built once from triangles (or from
// the box, plane and mesh colliders of the scene) and then queried by agents. Wraps Recast (the
// build) and Detour (the queries); not a component, and it never moves anything itself.
//
// Triangles are in world space and must wind so that walkable faces have an upward normal
// (v1 - v0) x (v2 - v0) pointing to +y. Walkable: slopes up to maxSlope, room for the agent's height.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    // Half size of the square taken from an endless plane collider, around its position.
    float planeHalfSize = 100.0f;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from world-space triangles; null with `error` set when nothing walkable comes out.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const NavMeshSettings& settings, std::string* error = nullptr);
    // Builds from the ground geometry of the loaded scenes: the top faces of static box colliders,
    // static plane colliders (planeHalfSize around them) and mesh colliders.
    static std::unique_ptr<NavMesh> BuildFromScene(const NavMeshSettings& settings,
                                                   std::string* error = nullptr);

    // The point of the mesh nearest to `p` within `searchExtent` (per axis); false when none.
    bool SamplePosition(const Vec3& p, Vec3& onMesh, const Vec3& searchExtent = {2, 4, 2}) const;
    // A path of corner points from `from` to `to` along the mesh (both snapped to it first); false
    // when either end is off the mesh. The path ends at the reachable point nearest to `to`.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;

    // For agents and benchmarks.
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh() = default;
    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace eng
