// Pushes a named set of parameter values into the animation state machine on its object every
// frame: the state named by ActiveState, or Default (when UseDefaultState) when ActiveState is empty
// or names no state. A state sets its float parameters (each easing toward its value by the fraction
// Lerp, clamped to [0, 1], once per frame, so the easing depends on the frame rate), then its
// booleans, then its integers. States are indexed by name at creation; names are unique within one
// animator (the first of a repeated name counts). Without an animator nothing is set.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"

// One animation parameter a state sets, by name.
struct StateParameter {
    std::string name;
    virtual ~StateParameter() = default;
    virtual void Evaluate(eng::Animator& /*animator*/) const {}
    static void Describe(eng::TypeInfo<StateParameter>& t);
};

struct FloatParameter : StateParameter {
    float Value = 0;
    float Lerp = 1;
    void Evaluate(eng::Animator& animator) const override;
    static void Describe(eng::TypeInfo<FloatParameter>& t);
};

struct BoolParameter : StateParameter {
    bool Value = false;
    void Evaluate(eng::Animator& animator) const override;
    static void Describe(eng::TypeInfo<BoolParameter>& t);
};

struct IntParameter : StateParameter {
    int Value = 0;
    void Evaluate(eng::Animator& animator) const override;
    static void Describe(eng::TypeInfo<IntParameter>& t);
};

class ObjectStateAnimator final : public eng::Component {
public:
    struct State {
        std::string name;
        std::vector<FloatParameter> Floats;
        std::vector<BoolParameter> Booleans;
        std::vector<IntParameter> Integers;
        void Evaluate(eng::Animator& animator) const;
        static void Describe(eng::TypeInfo<State>& t);
    };

    std::vector<State> States;
    State Default;
    bool UseDefaultState = true;
    eng::Handle<eng::Animator> animator;

    ObjectStateAnimator() = default;
    ObjectStateAnimator(const ObjectStateAnimator& other);

    const std::string& ActiveState() const { return activeState_; }
    void setActiveState(const std::string& name) { activeState_ = name; }
    // The state evaluated last (null before the first frame or when none applied).
    const State* state() const { return state_; }

    static void Describe(eng::TypeInfo<ObjectStateAnimator>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::string activeState_;
    std::unordered_map<std::string, size_t> stateMap;  // name -> index into States
    const State* state_ = nullptr;
};
