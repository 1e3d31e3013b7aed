/*
 * Finds an optional entry point, resolves a list of links from it and then updates them each
 * frame. The entry point is looked up before InitLinks on the first frame because InitLinks reads
 * its handle. A later change of parent runs InitLinks alone, with the handle already found.
 */
#include "avatar/objects/ParameterLinkerController.h"

#include "engine/reflect/MemberPath.h"
#include "engine/reflect/TypeRegistry.h"

void ParameterLinkerController::Describe(eng::TypeInfo<ParameterLinkerController>& t) {
    using P = ParameterLinkerController;
    t.Field("CustomEntryComponent", &P::CustomEntryComponent);
    t.Field("CustomEntryParameter", &P::CustomEntryParameter);
    t.Field("customEntryPoint", &P::customEntryPoint);
    t.Field("Links", &P::Links);
    t.Method("InitLinks", &P::InitLinks);
}

void ParameterLinkerController::ResolveCustomEntryPoint() {
    // Cleared first, so that each early return below leaves no entry point.
    customEntryPoint = nullptr;
    eng::Component* c = CustomEntryComponent.get();
    if (!c) return;
    const eng::Instance owner = eng::TypeRegistry::Global().InstanceOf(c);
    const eng::MemberRef m = eng::FindMember(owner, CustomEntryParameter);
    if (!m) return;
    eng::HandleTarget* value = m.Get().ref();
    // A component or a transform is reduced to the scene object it belongs to; a reference of
    // another kind leaves the handle empty.
    if (auto* comp = dynamic_cast<eng::Component*>(value))
        customEntryPoint = &comp->object();
    else if (auto* t = dynamic_cast<eng::Transform*>(value))
        customEntryPoint = &t->object();
    else if (auto* o = dynamic_cast<eng::SceneObject*>(value))
        customEntryPoint = o;
}

void ParameterLinkerController::InitLinks() {
    // Read afresh on each call, so an entry object destroyed since gives the links a null custom
    // entry.
    const eng::SceneObject* entry = customEntryPoint.get();
    for (ParameterLink& link : Links) link.Init(&transform(), entry ? &entry->transform() : nullptr);
    initialised_ = true;
}

void ParameterLinkerController::OnFirstFrame() {
    ResolveCustomEntryPoint();
    InitLinks();
}

void ParameterLinkerController::OnParentChanged() {
    // A parent change before the first frame needs no work, because OnFirstFrame will resolve the
    // links anyway.
    if (initialised_) InitLinks();
}

void ParameterLinkerController::OnUpdate() {
    // Because of the order, a link can read in the same frame what an earlier link has just
    // written.
    for (ParameterLink& link : Links) link.Update();
}
