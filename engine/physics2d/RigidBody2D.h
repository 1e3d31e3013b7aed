// A 2D simulated body in the x-y plane. Its colliders are the 2D colliders on its object.
// Dynamic bodies move under gravity, forces and contacts; kinematic ones only by their velocity
// and by transform writes, and are never pushed. A disabled body leaves the world with its
// colliders.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/scene/Component.h"

class b2Body;

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class ForceMode2D { Force, Impulse };

class RigidBody2D : public Component {
public:
    static void Describe(TypeInfo<RigidBody2D>& t);
    RigidBody2D() = default;
    RigidBody2D(const RigidBody2D& o);
    ~RigidBody2D() override;

    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool k);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool f);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);

    Vec2 velocity() const;
    void setVelocity(const Vec2& v);
    float angularVelocity() const;  // radians per second, counter-clockwise seen from -z
    void setAngularVelocity(float w);
    float mass() const;
    Vec2 position() const;

    void AddForce(const Vec2& f, ForceMode2D mode = ForceMode2D::Force);

    // Engine bookkeeping.
    b2Body* body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorld2D::Impl;
    bool isKinematic_ = false;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    float linearDrag_ = 0.0f;
    Vec2 pendingVelocity_{};
    float pendingAngular_ = 0.0f;
    b2Body* body_ = nullptr;
    bool queued_ = false;
};

}  // namespace eng
