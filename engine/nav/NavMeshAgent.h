// An agent that walks on the scene's navigation mesh (NavigationSystem::navMesh()).
//
// Move(offset) moves it by a world-space offset this frame, sliding along the mesh's edges and
// staying on its surface; SetDestination walks it there at `speed` along a path, one stretch per
// frame. Its object's position is kept on the mesh (plus baseOffset up); writing the transform by
// hand places the agent at the nearest mesh point. Without a mesh the agent does nothing.
#pragma once

#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class NavMeshAgent : public Component {
public:
    static void Describe(TypeInfo<NavMeshAgent>& t);
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& o)
        : Component(o), speed(o.speed), baseOffset(o.baseOffset), stoppingDistance(o.stoppingDistance) {}

    float speed = 3.5f;
    float baseOffset = 0.0f;
    float stoppingDistance = 0.0f;

    void Move(const Vec3& offset);
    // False when the destination or the agent is off the mesh.
    bool SetDestination(const Vec3& target);
    void ResetPath() { corners_.clear(); }
    bool hasPath() const { return !corners_.empty(); }
    float remainingDistance() const;
    // Puts the agent at the mesh point nearest to `p`; false when there is none.
    bool Warp(const Vec3& p);
    // The agent's position on the mesh (without baseOffset).
    const Vec3& position() const { return position_; }
    bool isOnNavMesh() const { return polyRef_ != 0; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool Place();
    void Apply();
    class NavMesh* Mesh();
    // Places the agent again when its mesh was replaced or its transform was moved by hand.
    bool EnsurePlaced(class NavMesh* mesh);

    Vec3 position_{};
    Vec3 lastWritten_{};
    unsigned long long polyRef_ = 0;
    const class NavMesh* placedOn_ = nullptr;  // the mesh polyRef_ belongs to
    std::vector<Vec3> corners_;
    class NavigationSystem* system_ = nullptr;  // found once; systems live as long as the engine
};

}  // namespace eng
