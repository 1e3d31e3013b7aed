// A cart for the vehicle tests: a body without gravity on the ground plane, four wheels at the
// corners (front-left, front-right, rear-left, rear-right), facing +z.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/CarMoveController.h"
#include "tests/support/TestScene.h"

namespace vehicle_test {

inline constexpr eng::Vec3 kWheelSpots[4] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};

inline CarMoveController& Cart(eng::test::TestScene& scene, int wheelCount = 4) {
    if (!scene.engine().GetSystem<eng::PhysicsWorld>()) scene.engine().AddSystem<eng::PhysicsWorld>();
    auto& o = scene.Create("Cart");
    o.AddComponent<eng::BoxCollider>();
    auto& rb = o.AddComponent<eng::RigidBody>();
    rb.setUseGravity(false);
    auto& car = o.AddComponent<CarMoveController>();
    std::vector<eng::Handle<eng::Transform>> wheels;
    for (int i = 0; i < wheelCount; ++i) {
        auto& w = scene.Create("Wheel" + std::to_string(i), &o);
        w.transform().setLocalPosition(kWheelSpots[i]);
        wheels.emplace_back(&w.transform());
    }
    car.setWheels(std::move(wheels));
    return car;
}

}  // namespace vehicle_test
