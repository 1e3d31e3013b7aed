/*
 * Gives designer-wired calls access to the engine's destroy function, ignoring handles whose
 * target is already gone.
 */
#include "avatar/objects/ObjectDestroyController.h"

#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void ObjectDestroyController::Describe(eng::TypeInfo<ObjectDestroyController>& t) {
    using D = ObjectDestroyController;
    // Destroy is overloaded, so each cast picks the version to register under the shared name.
    t.Method("Destroy", static_cast<void (D::*)(const eng::Handle<eng::SceneObject>&)>(&D::Destroy));
    t.Method("Destroy", static_cast<void (D::*)(const eng::Handle<eng::Component>&)>(&D::Destroy));
    t.Method("DestroyChildren", &D::DestroyChildren);
}

void ObjectDestroyController::Destroy(const eng::Handle<eng::SceneObject>& target) {
    if (eng::SceneObject* o = target.get()) eng::Destroy(o);
}

void ObjectDestroyController::Destroy(const eng::Handle<eng::Component>& target) {
    if (eng::Component* c = target.get()) eng::Destroy(c);
}

void ObjectDestroyController::DestroyChildren() {
    // The loop walks its own copy of the list, so changes to the children during it cannot disturb
    // the iteration.
    const std::vector<eng::Transform*> kids = transform().children();
    for (eng::Transform* child : kids) eng::Destroy(&child->object());
}
