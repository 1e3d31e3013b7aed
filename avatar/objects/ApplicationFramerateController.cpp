/*
 * Passes MaxFPS to the engine once, at creation, so changing the field later has no effect by
 * itself.
 */
#include "avatar/objects/ApplicationFramerateController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void ApplicationFramerateController::Describe(eng::TypeInfo<ApplicationFramerateController>& t) {
    t.Field("MaxFPS", &ApplicationFramerateController::MaxFPS);
}

void ApplicationFramerateController::OnCreate() {
    eng::Time::setTargetFrameRate(MaxFPS);
}
