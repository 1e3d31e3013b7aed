/*
 * Writes its time scale and the fixed step derived from it into the engine's clock on each update,
 * so a value set elsewhere lasts only until the next one.
 */
#include "avatar/objects/WorldTimeController.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void WorldTimeController::Describe(eng::TypeInfo<WorldTimeController>& t) {
    t.Field("timeScale", &WorldTimeController::timeScale);
    t.Field("initialFixedDeltaTime", &WorldTimeController::initialFixedDeltaTime);
    t.Property("TimeScale", &WorldTimeController::TimeScale, &WorldTimeController::setTimeScale);
    t.Method("TimeScale", &WorldTimeController::setTimeScale);
}

void WorldTimeController::setTimeScale(float value) {
    timeScale = eng::Clamp(value, 0.0f, 1.0f);
}

float WorldTimeController::FixedStep() const {
    // At scale 0.5, 0.02 becomes 0.01; at 0.1 the product 0.002 is raised to 0.004, as is the zero
    // of a full stop.
    return eng::Clamp(initialFixedDeltaTime * timeScale, kMinFixedStep, kMaxFixedStep);
}

void WorldTimeController::OnUpdate() {
    eng::Time::setTimeScale(timeScale);
    eng::Time::setFixedDeltaTime(FixedStep());
}

void WorldTimeController::OnDestroyed() {
    eng::Time::setTimeScale(1.0f);
    if (initialFixedDeltaTime > 0.0f) eng::Time::setFixedDeltaTime(initialFixedDeltaTime);
}
