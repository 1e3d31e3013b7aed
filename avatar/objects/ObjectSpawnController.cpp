/*
 * Instantiates a template under this object when called, and keeps no reference to the copy it
 * made.
 */
#include "avatar/objects/ObjectSpawnController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void ObjectSpawnController::Describe(eng::TypeInfo<ObjectSpawnController>& t) {
    t.Method("Instantiate", &ObjectSpawnController::Instantiate);
}

void ObjectSpawnController::Instantiate(const eng::TemplateRef& prefab) {
    if (prefab) eng::Instantiate(*prefab, &transform());
}
