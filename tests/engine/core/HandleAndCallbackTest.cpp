// Handles that read as absent after destruction, and ordered callback lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/scene/Engine.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// Writes its calls into a string shared by the listeners, so the text shows call order. The trace
// pointer must be set before either method runs, since both dereference it.
struct Listener : Component {
    std::string* trace = nullptr;
    std::string name = "?";
    void Hit() { *trace += name + " "; }
    void Damage(float amount) { *trace += name + ":" + std::to_string(static_cast<int>(amount)) + " "; }
};

TEST(CallbackListTest, CallsInOrderAndRemovesOneEqualEntry) {
    test::TestScene scene;
    std::string trace;
    Listener& a = scene.Spawn<Listener>("a");
    Listener& b = scene.Spawn<Listener>("b");
    a.trace = b.trace = &trace;
    a.name = "a";
    b.name = "b";

    CallbackList<> hits;
    hits.Add(&a, &Listener::Hit);
    hits.Add(&b, &Listener::Hit);
    // Adding an equal entry again is allowed, and each copy is called in its own place.
    hits.Add(&a, &Listener::Hit);
    CallbackId lambda = hits.Add([&] { trace += "lambda "; });
    hits.Invoke();
    EXPECT_EQ(trace, "a b a lambda ");

    // From a, b, a, lambda this takes the first a, leaving b, a. Removing the last one would leave
    // a, b and fail the check below.
    EXPECT_TRUE(hits.Remove(&a, &Listener::Hit));  // the earliest equal entry
    EXPECT_TRUE(hits.Remove(lambda));
    trace.clear();
    hits.Invoke();
    EXPECT_EQ(trace, "b a ");

    CallbackList<float> damaged;
    damaged.Add(&b, &Listener::Damage);
    damaged.Invoke(7.0f);
    // The trace was not cleared, so the new call follows the old text.
    EXPECT_EQ(trace, "b a b:7 ");

    CallbackList<> copy = hits;  // listeners stay with the original
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(hits.size(), 2u);
}

TEST(CallbackListTest, ChangesDuringInvokeAndDestroyedTargets) {
    test::TestScene scene;
    std::string trace;
    CallbackList<> list;
    // Declared ahead of the lambda, which captures it by reference and reads the id once Add has
    // returned it.
    CallbackId self = 0;
    self = list.Add([&] {
        trace += "once ";
        list.Remove(self);  // removing the running entry is safe
        list.Add([&] { trace += "added "; });
    });
    CallbackId later = list.Add([&] { trace += "later "; });
    list.Add([&] { list.Remove(later); });
    list.Invoke();
    // The entry added during the pass waits for the next one, and "later" still runs because its
    // removal comes from an entry behind it. On the second pass that removal finds nothing, which
    // is harmless.
    EXPECT_EQ(trace, "once later ");
    trace.clear();
    list.Invoke();
    EXPECT_EQ(trace, "added ");

    Listener& gone = scene.Spawn<Listener>("gone");
    gone.trace = &trace;
    CallbackList<> hits;
    hits.Add(&gone, &Listener::Hit);
    Destroy(gone.object());
    scene.Step();
    trace.clear();
    hits.Invoke();  // a destroyed listener is skipped, not called through a dangling pointer
    EXPECT_EQ(trace, "");
    // The dead entry is also gone from the list after the call, not just passed over.
    EXPECT_TRUE(hits.empty());
}

TEST(HandleTest, HandlesReadAbsentOnceTheTargetIsDestroyedAndSlotsAreReused) {
    test::TestScene scene;
    SceneObject& o = scene.Create("o");
    Listener& l = o.AddComponent<Listener>();
    Handle<SceneObject> ho = &o;
    Handle<Component> hc = &l;  // converts to a base handle
    Handle<Listener> hl = &l;
    Handle<Transform> ht = &o.transform();
    EXPECT_TRUE(ho && hc && hl && ht);
    EXPECT_EQ(hc, Handle<Component>(hl));
    Destroy(o);
    scene.Step();
    // Each kind of handle must read empty, including the one to the transform, which the object
    // brought along itself.
    EXPECT_FALSE(ho || hc || hl || ht);
    EXPECT_EQ(ho.get(), nullptr);
    EXPECT_EQ(ho, nullptr);

    // A new object may take the old slot; old handles stay empty.
    SceneObject& fresh = scene.Create("fresh");
    EXPECT_FALSE(ho);
    EXPECT_EQ(Handle<SceneObject>(&fresh).get(), &fresh);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

struct Base : Component {
    int hits = 0;
    void Hit() { ++hits; }
};
struct Derived : Base {};

TEST(CallbackListTest, BindsInheritedMethodsAndMatchesThemForRemoval) {
    test::TestScene scene;
    Derived& d = scene.Spawn<Derived>("d");
    CallbackList<> list;
    // The target is a Derived pointer while the method belongs to Base, so Add must accept a
    // method of a base class.
    list.Add(&d, &Base::Hit);
    EXPECT_TRUE(list.Contains(&d, &Base::Hit));
    list.Invoke();
    EXPECT_TRUE(list.Remove(static_cast<Base*>(&d), &Base::Hit));  // same object, same operation
    list.Invoke();
    // The count stays at 1 because the second Invoke found the entry removed.
    EXPECT_EQ(d.hits, 1);
}

}  // namespace
}  // namespace eng
