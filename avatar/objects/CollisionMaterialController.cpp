/*
 * Turns a touched collider into a material name and the name into a designer event. OnCreate
 * builds the name index, UpdateMaterial derives the name, and setMaterial decides whether to fire
 * and remembers the result, also when it is called directly.
 */
#include "avatar/objects/CollisionMaterialController.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

void MaterialEvent::Describe(eng::TypeInfo<MaterialEvent>& t) {
    t.Field("name", &MaterialEvent::name);
    t.Field("OnCollide", &MaterialEvent::OnCollide);
}

void CollisionMaterialController::Describe(eng::TypeInfo<CollisionMaterialController>& t) {
    using C = CollisionMaterialController;
    t.Field("material", &C::material);
    t.Field("InvokeEveryCollision", &C::InvokeEveryCollision);
    t.Field("MaterialEvents", &C::MaterialEvents);
    t.Property("Material", &C::Material, &C::setMaterial);
    t.Method("Material", &C::setMaterial);
    t.Method("UpdateMaterial", &C::UpdateMaterial);
}

void CollisionMaterialController::OnCreate() {
    eventMap.clear();
    // emplace leaves an existing key alone, which is how the first of two equal names wins.
    for (size_t i = 0; i < MaterialEvents.size(); ++i) eventMap.emplace(MaterialEvents[i].name, i);
}

void CollisionMaterialController::UpdateMaterial(const CollisionData& data) {
    const eng::Collider* other = data.OtherCollider.get();
    if (!other) return;
    const eng::PhysicsMaterial* m = other->materialInUse();
    std::string name = m ? m->name : std::string();
    // Cuts one suffix from the end: "Grass (Instance)" has 16 characters, the suffix 11, and
    // "Grass" remains.
    if (name.ends_with(instanceSuffix)) name.resize(name.size() - instanceSuffix.size());
    setMaterial(name);
}

void CollisionMaterialController::setMaterial(const std::string& name) {
    if (!InvokeEveryCollision && name == material) return;
    const std::string value = name;  // `name` may be `material` itself
    auto it = eventMap.find(value);
    // Indices date from creation, so the bound check covers a list that has been shortened since.
    if (it != eventMap.end() && it->second < MaterialEvents.size())
        MaterialEvents[it->second].OnCollide.Invoke();
    // Stored after the call, so a listener that reads Material still sees the previous name. A
    // name without an event is stored too, and so counts for the next repeat test.
    material = value;
}
