// Splashes a blood pool where a body part hits the ground hard enough: a collision with a ground
// layer at a relative speed strictly above speedLimit creates one of PoolsPrefabs (picked at random)
// at the first contact point with a random horizontal heading, at most once a second per part. The
// pool goes to the effect budget's blood register (when the scene has one) for BloodLifetime seconds.
//
// A root (itsRoot) installs, on its first frame, a copy of itself (not a root, same templates, speed
// limit and ground layers) on every rigid body's object at or below it, its own included; it keeps
// reacting to its own object's collisions as well.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
struct Collision;
}  // namespace eng

class BloodPoolOnCollision final : public eng::Component {
public:
    std::vector<eng::TemplateRef> PoolsPrefabs;
    float speedLimit = 0;
    bool itsRoot = false;
    std::vector<eng::Handle<eng::RigidBody>> Rs;
    float _cd = 0;
    eng::LayerMask GroundLayer{};

    BloodPoolOnCollision() = default;
    BloodPoolOnCollision(const BloodPoolOnCollision& other)
        : Component(other),
          PoolsPrefabs(other.PoolsPrefabs),
          speedLimit(other.speedLimit),
          itsRoot(other.itsRoot),
          GroundLayer(other.GroundLayer) {}

    static void Describe(eng::TypeInfo<BloodPoolOnCollision>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
