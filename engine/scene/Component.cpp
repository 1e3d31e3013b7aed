/*
 * Links a component to its scene object and to the current engine, which is told of enable changes
 * and runs its sequences. object_ starts out null: transform() and name() need it set, while
 * setEnabled and StartSequence test it first.
 */
#include "engine/scene/Component.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace eng {

Component::Component(const Component& other) : HandleTarget(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
const std::string& Component::name() const {
    return object_->name();
}

bool Component::isBeingDestroyed() const {
    return destroyQueued_ || destroyed_ || object_->isBeingDestroyed();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an object, or on a prototype, only the flag changes and the engine is not told.
    if (object_ && !object_->isPrototype()) Engine::Current().SetComponentEnabled(this, value);
}

// The base hooks only record that the class has no per-frame work of that kind.
void Component::OnUpdate() {
    // Clears one bit and leaves the others: the initial 7 becomes 6.
    hooks_ &= static_cast<uint8_t>(~kUpdateHook);
}
void Component::OnAfterUpdate() {
    hooks_ &= static_cast<uint8_t>(~kAfterUpdateHook);
}
void Component::OnPhysicsStep() {
    hooks_ &= static_cast<uint8_t>(~kPhysicsHook);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // isBeingDestroyed comes last because it may read object_, which the first test has checked.
    if (!object_ || object_->isPrototype() || !object_->activeInHierarchy() || isBeingDestroyed()) {
        Log::Error("Cannot start a timed sequence on '" + (object_ ? object_->name() : std::string("?")) +
                   "': the object is not active");
        return {};
    }
    return Engine::Current().sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    if (!handle.empty()) Engine::Current().sequences().Stop(handle);
    // The caller's handle is emptied in either case, so it cannot be used to stop twice.
    handle = {};
}

void Component::StopAllSequences() {
    if (!sequences_.empty()) Engine::Current().sequences().StopAllOf(*this);
}

}  // namespace eng
