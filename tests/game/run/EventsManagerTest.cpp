/*
 * Checks how EventsManager keeps its callbacks and calls them when a signal is sent. Small
 * listener components append their tag to one shared string, so a single comparison shows both who
 * was called and in what order. The fixture builds a hub and three listeners, and its tests cover
 * repeated registration, lists that change in the middle of a send, and listeners destroyed while
 * registered. The last test builds its own scene to follow the single instance through a duplicate
 * and a scene reload.
 */
#include "game/run/EventsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestScene.h"

namespace {

std::string gCalls;

class Listener : public eng::Component {
public:
    std::string tag;
    EventsManager* hub = nullptr;
    Listener* other = nullptr;  // registered or removed by the "Add"/"Remove" actions

    void Hit() { gCalls += tag + " "; }
    // Changes the hub's list while the hub is still sending from it.
    void HitAndAddOther() {
        Hit();
        hub->Add_SLOT(EventSignal::PlayerGetHit, {other, &Listener::Hit});
    }
    void HitAndRemoveSelf() {
        Hit();
        hub->Remove_SLOT(EventSignal::PlayerGetHit, {this, &Listener::HitAndRemoveSelf});
    }
};

// The declaration order matters: Make spawns into the scene and stores the hub's address, so both
// must exist before the listeners.
struct Hub : ::testing::Test {
    eng::test::TestScene scene;
    EventsManager& hub = scene.Spawn<EventsManager>("Hub");
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");

    Listener& Make(const char* tag) {
        auto& l = scene.Spawn<Listener>(tag);
        l.tag = tag;
        l.hub = &hub;
        return l;
    }
    // Clears the log first, so each expectation covers one send.
    void Send() {
        gCalls.clear();
        hub.Send_SIGNAL(EventSignal::PlayerGetHit);
    }
};

TEST_F(Hub, RegistersEachCallbackOnceAndCallsInOrder) {
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&b, &Listener::Hit});
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&a, &Listener::Hit});
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&b, &Listener::Hit});
    hub.Add_SLOT(EventSignal::PlayerGetHit, {});  // an empty callback is kept and skipped
    Send();
    EXPECT_EQ(gCalls, "b a ");
    // The repeated b was dropped, which leaves b, a and the empty callback.
    EXPECT_EQ(hub.slotCount(EventSignal::PlayerGetHit), 3u);

    hub.Remove_SLOT(EventSignal::PlayerGetHit, {&b, &Listener::Hit});
    hub.Remove_SLOT(EventSignal::PlayerGetHit, {&c, &Listener::Hit});  // not registered: nothing
    // A signal value with no callbacks must be accepted by both removal and sending.
    hub.Remove_SLOT(static_cast<EventSignal>(7), {&a, &Listener::Hit});
    hub.Send_SIGNAL(static_cast<EventSignal>(7));
    Send();
    EXPECT_EQ(gCalls, "a ");
}

TEST_F(Hub, CallbackAddedDuringASendIsCalledInThatSend) {
    a.other = &c;
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&a, &Listener::HitAndAddOther});
    Send();
    EXPECT_EQ(gCalls, "a c ");
    Send();  // c stays registered once; a adds it again, which is a no-op
    EXPECT_EQ(gCalls, "a c ");
}

TEST_F(Hub, SelfRemovalSkipsTheFollowingCallbackForOneSend) {
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&a, &Listener::Hit});
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&b, &Listener::HitAndRemoveSelf});
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&c, &Listener::Hit});
    // With a, b and c at 0, 1 and 2, b's removal moves c down to 1 while the send goes on at 2, so
    // c is missed once. The second send finds a and c.
    Send();
    EXPECT_EQ(gCalls, "a b ");
    Send();
    EXPECT_EQ(gCalls, "a c ");
}

TEST_F(Hub, ListenerDestroyedWithoutUnregisteringIsSkipped) {
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&a, &Listener::Hit});
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&b, &Listener::Hit});
    scene.engine().Destroy(a.object());
    // Destruction is completed by the step; the hub still holds a's callback afterwards and must
    // pass over it.
    scene.Step();
    Send();
    EXPECT_EQ(gCalls, "b ");
}

TEST(HubInstance, SecondHubDestroysItsObjectAndReloadReplacesTheInstance) {
    eng::test::TestScene scene;
    scene.engine().RegisterScene(
        "Run", [](eng::Scene&) { eng::Engine::Current().CreateObject("Hub").AddComponent<EventsManager>(); });
    scene.engine().LoadSceneNow("Run");
    EventsManager* first = EventsManager::Instance.get();
    ASSERT_NE(first, nullptr);
    auto& second = scene.Create("Second");
    second.AddComponent<EventsManager>();
    scene.Step();
    EXPECT_EQ(scene.engine().FindByName("Second"), nullptr);
    EXPECT_EQ(EventsManager::Instance.get(), first);

    // The new hub may live at the old one's address: the handle tells them apart.
    const eng::Handle<EventsManager> old(first);
    scene.engine().LoadScene("Run");
    // LoadScene, unlike LoadSceneNow, takes effect during later steps.
    scene.Step(2);
    ASSERT_TRUE(EventsManager::Instance);
    EXPECT_FALSE(old);
}

}  // namespace
