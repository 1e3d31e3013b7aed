// Base of the 2D shapes: circle and box, in the object's x-y plane, with an offset. A collider
// belongs to the 2D body on its own object; without one it is static geometry. Shape values are
// read when it is built (on enable, or after a setter). A trigger (sensor) collider reports nothing.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class RigidBody2D;

class Collider2D : public Component {
public:
    static void Describe(TypeInfo<Collider2D>& t);
    ~Collider2D() override;

    const Vec2& offset() const { return offset_; }
    void setOffset(const Vec2& o);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool t);
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    RigidBody2D* attachedRigidBody() const;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o)
        : Component(o),
          friction(o.friction),
          bounciness(o.bounciness),
          density(o.density),
          offset_(o.offset_),
          isTrigger_(o.isTrigger_) {}

    void OnEnable() override;
    void OnDisable() override;
    // Fills the shape at the given scale (x, y of the object's scale).
    virtual void MakeFixture(b2Body& body, const Vec2& scale) = 0;
    void AddFixture(b2Body& body, const b2Shape& shape);
    void Rebuild();

public:
    // Engine bookkeeping.
    b2Fixture* fixture() const { return fixture_; }

private:
    friend struct PhysicsWorld2D::Impl;
    Vec2 offset_{};
    bool isTrigger_ = false;
    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;  // owned static body when not on a rigid body
    bool queued_ = false;
};

class CircleCollider2D : public Collider2D {
public:
    static void Describe(TypeInfo<CircleCollider2D>& t);
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius_(r) {}
    CircleCollider2D(const CircleCollider2D&) = default;
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        Rebuild();
    }

protected:
    void MakeFixture(b2Body& body, const Vec2& scale) override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(TypeInfo<BoxCollider2D>& t);
    BoxCollider2D() = default;
    explicit BoxCollider2D(const Vec2& size) : size_(size) {}
    BoxCollider2D(const BoxCollider2D&) = default;
    const Vec2& size() const { return size_; }
    void setSize(const Vec2& s) {
        size_ = s;
        Rebuild();
    }

protected:
    void MakeFixture(b2Body& body, const Vec2& scale) override;

private:
    Vec2 size_{1, 1};
};

}  // namespace eng
