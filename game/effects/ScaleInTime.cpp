/*
 * Steps the local scale once per update and keeps no progress of its own, so a target changed
 * midway simply redirects it.
 */
#include "game/effects/ScaleInTime.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void ScaleInTime::OnUpdate() {
    eng::Transform& t = transform();
    // The step is a vector distance: growing from zero to (1, 1, 1) at Speed 1 takes about 1.73
    // seconds.
    t.setLocalScale(eng::Vec3::MoveTowards(t.localScale(), TargetScale, Speed * eng::Time::deltaTime()));
}

void ScaleInTime::Describe(eng::TypeInfo<ScaleInTime>& t) {
    t.Field("TargetScale", &ScaleInTime::TargetScale);
    t.Field("Speed", &ScaleInTime::Speed);
}
