/*
 * Exposes the object's own active flag as a property and, under the same name, as a callable
 * method, both writing through setActive.
 */
#include "avatar/objects/ObjectActiveController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectActiveController::Describe(eng::TypeInfo<ObjectActiveController>& t) {
    t.Property("Active", &ObjectActiveController::Active, &ObjectActiveController::setActive);
    t.Method("Active", &ObjectActiveController::setActive);
}

bool ObjectActiveController::Active() const {
    return object().activeSelf();
}

void ObjectActiveController::setActive(bool value) {
    // Writing the present value makes no SetActive call.
    if (object().activeSelf() != value) object().SetActive(value);
}
