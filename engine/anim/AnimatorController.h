// The designer data of an animation state machine: parameters, states with clips, transitions.
//
// A controller is plain data, built in code or read from content, and shared by every animator that
// uses it (std::shared_ptr<const AnimatorController>); animators keep their own parameter values and
// state. Rules the animator follows:
//   - It starts in `defaultState`.
//   - Each evaluation it first checks the any-state transitions, then the current state's own, each
//     list in order; the first transition whose conditions all hold (and, with an exit time, whose
//     source state has played at least exitTime of its clip length) is taken. Taking it consumes
//     every trigger its conditions name.
//   - An any-state transition into the current state is skipped unless canTransitionToSelf is set.
//   - A transition blends from the pose shown when it began to the destination over `duration`
//     seconds. While a blend runs only any-state transitions are checked (they may interrupt it).
//   - Conditions: If / IfNot test a bool or trigger; Greater / Less test a float or int against
//     the threshold; Equals / NotEqual test an int against the threshold (rounded).
// Validate() names the first problem found (a condition on a missing parameter or of the wrong kind,
// a transition to a missing state, a state without a usable clip, ...), for the content loader.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

const char* ToString(AnimatorParameterKind kind);

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = 0;  // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // in clip lengths of the source state
    float duration = 0.1f;             // blend seconds
    bool canTransitionToSelf = false;  // any-state transitions only

    // Builder helpers.
    AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If,
                             float threshold = 0) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float t) {
        hasExitTime = true;
        exitTime = t;
        return *this;
    }
    AnimatorTransition& Blend(float seconds) {
        duration = seconds;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    ClipRef clip;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    static void Describe(TypeInfo<AnimatorController>& t);
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;

    AnimatorController() = default;
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

    // Builder helpers. AddState returns the new state's index; a transition reference returned here
    // stays valid until the next transition is added to the same list.
    void AddParameter(std::string parameterName, AnimatorParameterKind kind);
    int AddState(std::string stateName, ClipRef clip, float speed = 1.0f);
    AnimatorTransition& AddTransition(int from, int to);
    AnimatorTransition& AddAnyStateTransition(int to);

    int FindState(std::string_view stateName) const;
    // The first parameter with this name (any kind), or -1.
    int FindParameter(std::string_view parameterName) const;

    std::string Validate() const;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace eng
