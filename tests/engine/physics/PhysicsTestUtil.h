// Small scene builders and an event recorder for the physics tests.
#pragma once

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestScene.h"

namespace eng::test {

// Writes "Kind:other " for each contact event it receives.
class EventLog : public Component {
public:
    // Entries are appended in arrival order, each closed by a space, so a test can compare the
    // whole string or search for a prefix such as "Enter:M". Stays add nothing here, which keeps
    // the text short over long contacts.
    std::string calls;
    // Set on enter and refreshed on stay but not on exit, so after a separation it still describes
    // the last touching contact.
    Collision last;
    // Trigger stays are counted together with collision stays, while trigger enters and exits
    // appear only in the text.
    int enters = 0, stays = 0, exits = 0;

protected:
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        last = c;
        calls += "Enter:" + c.object->name() + " ";
    }
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        last = c;
    }
    void OnCollisionExit(const Collision& c) override {
        ++exits;
        calls += "Exit:" + c.object->name() + " ";
    }
    void OnTriggerEnter(Collider& o) override { calls += "TEnter:" + o.object().name() + " "; }
    void OnTriggerStay(Collider& /*o*/) override { ++stays; }
    void OnTriggerExit(Collider& o) override { calls += "TExit:" + o.object().name() + " "; }
};

inline SceneObject& Ground(TestScene& s, const std::string& name = "Ground") {
    SceneObject& g = s.Create(name);
    g.AddComponent<PlaneCollider>();
    return g;
}

// The caller gets the body and reaches its object through object().
inline RigidBody& Ball(TestScene& s, const Vec3& at, float radius = 0.5f, const std::string& name = "Ball") {
    SceneObject& o = s.Create(name);
    o.transform().setPosition(at);
    o.AddComponent<SphereCollider>(radius);
    return o.AddComponent<RigidBody>();
}

}  // namespace eng::test
