/*
 * Applies one state's parameters to the animator each frame, chosen by name through an index built
 * at creation. OnUpdate looks the active name up, falls back to Default, and lets the state hand
 * the animator to each of its parameters. Setting the active state only stores the name, so the
 * change reaches the animator at the next update. A state added or renamed after creation is not
 * found under its new name.
 */
#include "avatar/objects/ObjectStateAnimator.h"

#include "engine/core/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void StateParameter::Describe(eng::TypeInfo<StateParameter>& t) {
    t.Field("name", &StateParameter::name);
}

void FloatParameter::Describe(eng::TypeInfo<FloatParameter>& t) {
    t.Base<StateParameter>();
    t.Field("Value", &FloatParameter::Value);
    t.Field("Lerp", &FloatParameter::Lerp);
}

void BoolParameter::Describe(eng::TypeInfo<BoolParameter>& t) {
    t.Base<StateParameter>();
    t.Field("Value", &BoolParameter::Value);
}

void IntParameter::Describe(eng::TypeInfo<IntParameter>& t) {
    t.Base<StateParameter>();
    t.Field("Value", &IntParameter::Value);
}

void FloatParameter::Evaluate(eng::Animator& animator) const {
    const float c = animator.GetFloat(name);
    // Covers a fraction of the remaining gap: from 0 toward 10 with Lerp 0.5 the value goes 5,
    // 7.5, 8.75. Lerp 1 jumps straight to Value, and 0 leaves the parameter as it is.
    animator.SetFloat(name, c + (Value - c) * eng::Clamp01(Lerp));
}

void BoolParameter::Evaluate(eng::Animator& animator) const {
    animator.SetBool(name, Value);
}

void IntParameter::Evaluate(eng::Animator& animator) const {
    animator.SetInteger(name, Value);
}

void ObjectStateAnimator::State::Evaluate(eng::Animator& animator) const {
    for (const FloatParameter& p : Floats) p.Evaluate(animator);
    for (const BoolParameter& p : Booleans) p.Evaluate(animator);
    for (const IntParameter& p : Integers) p.Evaluate(animator);
}

void ObjectStateAnimator::State::Describe(eng::TypeInfo<State>& t) {
    t.Name("ObjectStateAnimator.State");
    t.Field("name", &State::name);
    t.Field("Floats", &State::Floats);
    t.Field("Booleans", &State::Booleans);
    t.Field("Integers", &State::Integers);
}

void ObjectStateAnimator::Describe(eng::TypeInfo<ObjectStateAnimator>& t) {
    using A = ObjectStateAnimator;
    t.Setting("ActiveState", &A::ActiveState, &A::setActiveState);
    t.Method("ActiveState", &A::setActiveState);
    t.Field("States", &A::States);
    t.Field("Default", &A::Default);
    t.Field("UseDefaultState", &A::UseDefaultState);
    t.Field("animator", &A::animator);
}

// Leaves out state_, which points into the other object's own states, and stateMap, which OnCreate
// builds.
ObjectStateAnimator::ObjectStateAnimator(const ObjectStateAnimator& other)
    : Component(other),
      States(other.States),
      Default(other.Default),
      UseDefaultState(other.UseDefaultState),
      animator(other.animator),
      activeState_(other.activeState_) {}

void ObjectStateAnimator::OnCreate() {
    // An animator that is already set wins over the one on this object.
    if (!animator) animator = GetComponent<eng::Animator>();
    stateMap.clear();
    // emplace does not overwrite, which is what makes the first of a repeated name count.
    for (size_t i = 0; i < States.size(); ++i) stateMap.emplace(States[i].name, i);
}

void ObjectStateAnimator::OnUpdate() {
    state_ = nullptr;
    if (!activeState_.empty()) {
        auto it = stateMap.find(activeState_);
        // The bounds test covers a States list that has shrunk since the map was built.
        if (it != stateMap.end() && it->second < States.size()) state_ = &States[it->second];
    }
    if (!state_ && UseDefaultState) state_ = &Default;
    eng::Animator* a = animator.get();
    // Without an animator the choice is still made, so state() reports it although nothing is set.
    if (state_ && a) state_->Evaluate(*a);
}
