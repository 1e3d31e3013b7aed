/*
 * Describes scene objects, transforms and components to the reflection system and registers them
 * together with the engine areas' types. Each Describe overload fills a TypeInfo with named
 * properties and operations, which content reading and designer-wired calls then look up by name.
 * RegisterEngineTypes adds the three base types first and then runs each area's registration
 * function on the same registry.
 */
#include "engine/reflect/EngineTypes.h"

#include "engine/reflect/BoundCallList.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

void Describe(TypeInfo<SceneObject>& t) {
    t.Property("name", &SceneObject::name, &SceneObject::setName);
    t.Property("tag", &SceneObject::tag, &SceneObject::setTag);
    t.Property("layer", &SceneObject::layer, &SceneObject::setLayer);
    t.Property("active", &SceneObject::activeSelf, &SceneObject::SetActive);
    // No setter is given, so this name can be read but a content file cannot set it.
    t.Property("activeInHierarchy", &SceneObject::activeInHierarchy);
    t.Property("transform", [](const SceneObject& o) -> const Transform& { return o.transform(); });
    t.Method("SetActive", &SceneObject::SetActive);
}

void Describe(TypeInfo<Transform>& t) {
    t.Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
    t.Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
    // Each axis needs a magnitude above 1e-6: [1, 0, 1] is refused with "y must not be 0, got 0",
    // while [-1, 1, 1] passes.
    t.Property("localScale", &Transform::localScale, &Transform::setLocalScale, Rule().NonZero());
    t.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
    t.Property("position", &Transform::position, &Transform::setPosition);
    t.Property("rotation", &Transform::rotation, &Transform::setRotation);
    t.Property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles);
    t.Property("lossyScale", &Transform::lossyScale);
    t.Property("forward", &Transform::forward, &Transform::setForward);
    t.Property("right", &Transform::right);
    t.Property("up", &Transform::up, &Transform::setUp);
    t.Property("childCount", &Transform::childCount);
    t.Property("parent", &Transform::parent);
    t.Property("object", &Transform::object);
}

void Describe(TypeInfo<Component>& t) {
    // A setting: files keep a component that was switched off switched off.
    t.Setting("enabled", &Component::enabled, &Component::setEnabled);
    t.Property("isActiveAndEnabled", &Component::isActiveAndEnabled);
    t.Property("object", &Component::object);
    t.Property("transform", &Component::transform);
    // Registered as an operation as well, so that a bound call can name it: FindBoundMethod
    // returns registered methods, not properties.
    t.Method("setEnabled", &Component::setEnabled);
}

void RegisterEngineTypes(TypeRegistry& r) {
    r.Add<SceneObject>();
    r.Add<Transform>();
    r.Add<Component>();
    // Engine areas' registration functions, one call each.
    RegisterPhysicsTypes(r);
    RegisterPhysics2DTypes(r);
    RegisterNavTypes(r);
    RegisterAnimTypes(r);
    RegisterFxTypes(r);
    RegisterAudioTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
}

}  // namespace eng
