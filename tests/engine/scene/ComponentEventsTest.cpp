/*
 * Checks which components hear a particle collision sent through ComponentEvents. Each listener
 * appends its tag and the other object's name to one global string, so a single comparison covers
 * both who was called and in what order. The string has to be cleared before each delivery that is
 * checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ComponentEvents.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

std::string gCalls;

class Hit : public Component {
public:
    explicit Hit(std::string tag, bool destroyNeighbour = false)
        : tag_(std::move(tag)), destroyNeighbour_(destroyNeighbour) {}
    Hit(const Hit&) = default;

protected:
    void OnParticleCollision(SceneObject& other) override {
        gCalls += tag_ + ":" + other.name() + " ";
        if (destroyNeighbour_) {
            // Destruction is deferred to the end of the frame, so the list is not changed while it
            // is being walked.
            for (const auto& c : object().components())
                if (c.get() != this) Engine::Current().Destroy(c.get());
        }
    }

private:
    std::string tag_;
    bool destroyNeighbour_;
};

TEST(ComponentEvents, ReachEnabledComponentsOfActiveObjectsAndSkipOnesDestroyedMidDelivery) {
    test::TestScene scene;
    auto& target = scene.Create("Target");
    auto& other = scene.Create("Wall");
    target.AddComponent<Hit>("a");
    auto& b = target.AddComponent<Hit>("b");
    target.AddComponent<Hit>("c");

    gCalls.clear();
    // Leaves a gap in the middle: delivery must pass over b and still reach c.
    b.setEnabled(false);
    ComponentEvents::ParticleCollision(target, other);
    EXPECT_EQ(gCalls, "a:Wall c:Wall ");

    gCalls.clear();
    target.SetActive(false);
    ComponentEvents::ParticleCollision(target, other);
    EXPECT_EQ(gCalls, "");

    // The first listener destroys the others: they hear nothing more.
    auto& fresh = scene.Create("Fresh");
    fresh.AddComponent<Hit>("x", true);
    fresh.AddComponent<Hit>("y");
    gCalls.clear();
    ComponentEvents::ParticleCollision(fresh, other);
    EXPECT_EQ(gCalls, "x:Wall ");
}

}  // namespace
}  // namespace eng
