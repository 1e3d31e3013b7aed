#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/camera/ComponentExampleConfiguration.h"
#include "avatar/camera/ConfigurationEventController.h"
#include "tests/avatar/camera/CameraRig.h"

namespace avatar_test {
namespace {

CameraConfiguration Mode(bool inCycle, float distance = 0) {
    CameraConfiguration c;
    c.IsInSelectionCycle = inCycle;
    c.Distance = distance;
    return c;
}

TEST(CameraViewConfiguration, NewModeHasTheDocumentedDefaults) {
    const CameraConfiguration c;
    EXPECT_EQ(c.YLimit, (eng::Vec2{-70, 70}));
    EXPECT_EQ(c.XLimit, (eng::Vec2{-180, 180}));
    EXPECT_EQ(c.FocusDistance, 50);
    EXPECT_EQ(c.AutofollowTimeout, 3);
    EXPECT_EQ(c.OriginSlerp, 1);
}

TEST(CameraViewConfiguration, CycleSkipsModesOutsideItAndEachSwitchIsAnnounced) {
    CameraRig r;
    CameraAvatar a = r.Avatar("Hero", {{"A", Mode(true, 1)}, {"B", Mode(false, 2)}, {"C", Mode(true, 3)}});
    r.Rig(*a.object);  // taking control applies the first mode
    EXPECT_EQ(a.modes->activeMode(), "A");
    std::vector<std::string> heard;
    a.modes->OnActiveModeSwitched.Add([&](const std::string& m) { heard.push_back(m); });

    a.modes->SelectInCycle(true);
    EXPECT_EQ(a.modes->activeMode(), "C");
    EXPECT_EQ(a.modes->cycleActiveMode, 2);
    EXPECT_EQ(r.view->Mode->Distance, 3);
    a.modes->SelectInCycle(true);
    EXPECT_EQ(a.modes->activeMode(), "A");
    a.modes->SelectInCycle(false);
    EXPECT_EQ(a.modes->activeMode(), "C");

    a.modes->setActiveMode("B");  // gameplay sets a mode outside the cycle
    EXPECT_EQ(r.view->Mode->Distance, 2);
    a.modes->ReturnToCycle();
    EXPECT_EQ(a.modes->activeMode(), "C");

    a.modes->setActiveMode("Nope");  // an unknown name keeps the valid mode
    EXPECT_EQ(a.modes->activeMode(), "C");
    a.modes->ActiveMode = "Gone";  // an invalid mode falls back to the first entry
    a.modes->setActiveMode("Nope");
    EXPECT_EQ(a.modes->activeMode(), "A");
    EXPECT_EQ(heard, (std::vector<std::string>{"C", "A", "C", "B", "C", "C", "A"}));

    a.modes->cycleActiveMode = 1;  // on a mode outside the cycle: both are blocked
    a.modes->SelectInCycle(true);
    a.modes->ReturnToCycle();
    EXPECT_EQ(a.modes->activeMode(), "A");
    EXPECT_EQ(heard.size(), 7u);
}

TEST(CameraViewConfiguration, WithoutAViewCameraOrModesNothingChanges) {
    CameraRig r;
    CameraAvatar a = r.Avatar("Hero", {{"A", Mode(true)}, {"B", Mode(true)}});
    int heard = 0;
    a.modes->OnActiveModeSwitched.Add([&](const std::string&) { ++heard; });
    a.modes->setActiveMode("B");
    EXPECT_EQ(a.modes->activeMode(), "");
    EXPECT_EQ(heard, 0);

    CameraAvatar empty = r.Avatar("Empty", {});
    r.Rig(*empty.object);
    empty.modes->SelectInCycle(true);  // an empty list is left alone, not indexed
    empty.modes->setActiveMode("A");
    EXPECT_EQ(r.view->Mode, nullptr);
    EXPECT_EQ(empty.modes->activeMode(), "");
}

TEST(ConfigurationEvents, ASwitchInvokesOnlyTheMatchingModeEventAfterTheLogLine) {
    CameraRig r;
    eng::SceneObject& o = r.scene.Create("Config");
    auto& config = o.AddComponent<ComponentExampleConfiguration>();
    config.Configurations = {{{"Near", {1, 0, 0}}}, {{"Far", {2, 0, 0}}}, {{"Near", {3, 0, 0}}}};
    EXPECT_EQ(config["Near"], (eng::Vec3{1, 0, 0}));  // the first of two equal keys

    // The listener is wired before its object first becomes active, as a scene file would be.
    std::string calls;
    eng::SceneObject& listener = r.scene.Create("Listener");
    listener.SetActive(false);
    auto& events = listener.AddComponent<ConfigurationEventController>();
    events.Configuration = &config;
    auto& log = r.scene.log();
    for (const char* name : {"Near", "Far", "Top"}) {
        ConfigurationEventController::ConfigurationEvent e;
        e.name = name;
        events.ModeEvents.push_back(e);
    }
    // A copied event starts without code callbacks: they are added once the list is complete.
    for (auto& e : events.ModeEvents) {
        const std::string name = e.name;
        e.Event.Add([&calls, &log, name] { calls += name + "@" + std::to_string(log.lines().size()) + " "; });
    }
    listener.SetActive(true);

    log.Clear();
    config.setActiveMode("Far");
    EXPECT_EQ(config.activeMode(), "Far");
    EXPECT_EQ(calls, "Far@1 ");
    EXPECT_TRUE(log.Has("Active mode = Far"));
    config.setActiveMode("Other");  // no matching event: only the log line
    EXPECT_EQ(calls, "Far@1 ");
    EXPECT_TRUE(log.Has("Active mode = Other"));

    // Once the listener is gone the configuration no longer calls it.
    r.scene.engine().Destroy(listener);
    r.scene.Step();
    config.setActiveMode("Near");
    EXPECT_EQ(calls, "Far@1 ");
}

}  // namespace
}  // namespace avatar_test
