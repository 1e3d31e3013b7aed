/*
 * Builds the tables of an animation state machine and checks that they fit together. The Add
 * helpers only append; transitions point at states by index and conditions name their parameters,
 * so neither link is checked while building. Validate() resolves both once everything is in place
 * and reports the first one that leads nowhere, using the two Find searches and the text helpers
 * for its messages. A source state must exist before a transition is added from it, while a
 * destination may be added later.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

const char* ToString(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Float:
            return "float";
        case AnimatorParameterKind::Int:
            return "int";
        case AnimatorParameterKind::Bool:
            return "bool";
        case AnimatorParameterKind::Trigger:
            return "trigger";
    }
    return "?";
}

void AnimatorController::AddParameter(std::string parameterName, AnimatorParameterKind kind) {
    AnimatorParameterDef d;
    d.name = std::move(parameterName);
    d.kind = kind;
    parameters.push_back(std::move(d));
}

// Appending makes the new index the old size: the first state gets 0, which is also what
// defaultState starts as. A null clip is accepted here and reported by Validate().
int AnimatorController::AddState(std::string stateName, ClipRef clip, float speed) {
    states.push_back({std::move(stateName), std::move(clip), speed, {}});
    return static_cast<int>(states.size()) - 1;
}

// An index outside `states` makes at() throw std::out_of_range; a negative `from` does so too,
// because the cast turns it into a huge size_t. `to` is stored as given.
AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
    AnimatorTransition t;
    t.destination = to;
    auto& list = states.at(static_cast<size_t>(from)).transitions;
    list.push_back(t);
    return list.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(int to) {
    AnimatorTransition t;
    t.destination = to;
    anyStateTransitions.push_back(t);
    return anyStateTransitions.back();
}

// A linear search, so of two states with the same name the earlier wins. Validate() compares only
// parameter names for duplicates.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {
// Floats take only Greater and Less; an equality test needs an Int. A mode outside the enum fits
// no kind, so Validate() reports it, with "?" as its name.
bool ModeFits(ConditionMode mode, AnimatorParameterKind kind) {
    switch (mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return kind == AnimatorParameterKind::Bool || kind == AnimatorParameterKind::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return kind == AnimatorParameterKind::Float || kind == AnimatorParameterKind::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return kind == AnimatorParameterKind::Int;
    }
    return false;
}

const char* ModeName(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If:
            return "If";
        case ConditionMode::IfNot:
            return "IfNot";
        case ConditionMode::Greater:
            return "Greater";
        case ConditionMode::Less:
            return "Less";
        case ConditionMode::Equals:
            return "Equals";
        case ConditionMode::NotEqual:
            return "NotEqual";
    }
    return "?";
}
}  // namespace

// An empty string means valid. Problems that would spoil later checks come first: duplicate
// parameter names, since conditions look parameters up by name alone, then an empty state list,
// then the default index.
std::string AnimatorController::Validate() const {
    const std::string where = "controller '" + name + "': ";
    // Compares each parameter with the earlier ones only, so a pair is tested once. With names a,
    // b, a the match comes at i = 2, j = 0.
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].name == parameters[j].name)
                return where + "parameter '" + parameters[i].name + "' is declared twice";
    if (states.empty()) return where + "has no states";
    if (defaultState < 0 || defaultState >= static_cast<int>(states.size()))
        return where + "default state " + std::to_string(defaultState) + " does not exist";
    // Returns an empty string for a sound transition. Otherwise the prefix built up front is
    // completed, for example "transition from state 'Idle' goes to missing state 3" when only
    // states 0 to 2 exist.
    auto checkTransition = [&](const AnimatorTransition& t, const std::string& from) -> std::string {
        std::string e = where;
        e += "transition from ";
        e += from;
        if (t.destination < 0 || t.destination >= static_cast<int>(states.size())) {
            e += " goes to missing state ";
            e += std::to_string(t.destination);
            return e;
        }
        for (const AnimatorCondition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0) {
                e += " tests unknown parameter '";
                e += c.parameter;
                e += "'";
                return e;
            }
            AnimatorParameterKind k = parameters[static_cast<size_t>(p)].kind;
            if (!ModeFits(c.mode, k)) {
                e += " tests ";
                e += ToString(k);
                e += " parameter '";
                e += c.parameter;
                e += "' with ";
                e += ModeName(c.mode);
                return e;
            }
        }
        return {};
    };
    for (const AnimatorState& s : states) {
        if (!s.clip) return where + "state '" + s.name + "' has no clip";
        std::string clipError = s.clip->Validate();
        if (!clipError.empty()) {
            std::string e = where + "state '" + s.name;
            e += "': ";
            e += clipError;
            return e;
        }
        for (const AnimatorTransition& t : s.transitions) {
            std::string e = checkTransition(t, "state '" + s.name + "'");
            if (!e.empty()) return e;
        }
    }
    for (const AnimatorTransition& t : anyStateTransitions) {
        std::string e = checkTransition(t, "any state");
        if (!e.empty()) return e;
    }
    return {};
}

}  // namespace eng
