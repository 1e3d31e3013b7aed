/*
 * Checks that the identity rotation leaves up exactly unchanged.
 */
#include <gtest/gtest.h>
#include "engine/core/Quat.h"
TEST(Smoke, Builds) { EXPECT_EQ(eng::Quat::identity() * eng::Vec3::up(), eng::Vec3::up()); }
