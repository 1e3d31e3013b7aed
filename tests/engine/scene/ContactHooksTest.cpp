// A component is handed only the contact events its class overrides; the physics world uses the same
// mask to skip contact pairs nobody listens to.
#include <gtest/gtest.h>

#include "engine/scene/ComponentEvents.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Component;

class Quiet : public Component {};

class TriggerListener : public Component {
public:
    int enters = 0;

protected:
    void OnTriggerEnter(eng::Collider& /*other*/) override { ++enters; }
};

class PublicStay : public Component {
public:
    void OnCollisionStay(const eng::Collision& /*c*/) override {}
};

class InheritsListening : public TriggerListener {};

TEST(ContactHooks, AreReadFromTheClassWhateverTheAccessOfTheOverride) {
    using eng::detail::ContactHooksOf;
    static_assert(ContactHooksOf<Quiet>() == 0);
    static_assert(ContactHooksOf<TriggerListener>() == Component::kTriggerEnterHook);
    static_assert(ContactHooksOf<PublicStay>() == Component::kCollisionStayHook);
    static_assert(ContactHooksOf<InheritsListening>() == Component::kTriggerEnterHook);

    eng::test::TestScene scene;
    auto& o = scene.Create("Box");
    auto& quiet = o.AddComponent<Quiet>();
    auto& listener = o.AddComponent<TriggerListener>();
    EXPECT_EQ(quiet.contactHooks(), 0);
    EXPECT_EQ(listener.contactHooks(), Component::kTriggerEnterHook);

    // A copy made from a template keeps its class's mask and still hears its events.
    auto tmpl = std::make_shared<eng::ObjectTemplate>("Box");
    tmpl->root().AddComponent<TriggerListener>();
    eng::SceneObject* copy = scene.engine().Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<TriggerListener>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->contactHooks(), Component::kTriggerEnterHook);
}

}  // namespace
