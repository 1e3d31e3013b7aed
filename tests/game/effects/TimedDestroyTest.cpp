/*
 * Watches handles to two objects in a scene of 0.25 s frames. With t = 0 the object goes in its
 * first frame. With t = 1 it outlasts that frame, twenty paused ones and three more, and goes in
 * the next.
 */
#include "game/effects/TimedDestroy.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "tests/support/TestScene.h"

namespace {

TEST(TimedDestroy, TheObjectGoesAfterItsTimeOfGameTime) {
    eng::test::TestScene scene(0.25f);
    auto& now = scene.Spawn<TimedDestroy>("Now");
    auto& later = scene.Spawn<TimedDestroy>("Later");
    later.t = 1;
    eng::Handle<eng::SceneObject> nowObject = &now.object();
    eng::Handle<eng::SceneObject> laterObject = &later.object();
    scene.Step();
    EXPECT_FALSE(nowObject) << "t 0: at the end of its first frame";
    eng::Time::setTimeScale(0);
    scene.Step(20);
    EXPECT_TRUE(laterObject) << "paused: the countdown stands still";
    eng::Time::setTimeScale(1);
    scene.Step(3);
    EXPECT_TRUE(laterObject);
    scene.Step();
    EXPECT_FALSE(laterObject);
}

}  // namespace
