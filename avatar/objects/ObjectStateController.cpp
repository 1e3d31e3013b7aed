/*
 * Keeps a current index into a list of states and announces its changes. Selection by name, next
 * and previous each work out an index and pass it to setStateIndex, which stores it and calls the
 * listeners. The index is also a plain registered field that can be written directly without any
 * call, so StateName checks its range before using it.
 */
#include "avatar/objects/ObjectStateController.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

void ObjectStateController::State::Describe(eng::TypeInfo<State>& t) {
    t.Name("ObjectStateController.State");
    t.Field("name", &State::name);
    t.Field("OnSelect", &State::OnSelect);
}

void ObjectStateController::Describe(eng::TypeInfo<ObjectStateController>& t) {
    using S = ObjectStateController;
    t.Field("stateIndex", &S::stateIndex);
    t.Field("OnBeforeStateChange", &S::OnBeforeStateChange);
    t.Field("States", &S::States);
    t.Property("StateIndex", &S::StateIndex, &S::setStateIndex);
    t.Property("StateName", &S::StateName, &S::setStateName);
    t.Method("StateIndex", &S::setStateIndex);
    t.Method("StateName", &S::setStateName);
    t.Method("SelectNext", &S::SelectNext);
    t.Method("SelectPrevious", &S::SelectPrevious);
}

void ObjectStateController::setStateIndex(int value) {
    if (States.empty()) return;
    // With 3 states, 7 becomes 2 and -1 becomes 0. The empty list has to return first, since clamp
    // needs an upper bound that is not below the lower one.
    const int v = std::clamp(value, 0, static_cast<int>(States.size()) - 1);
    // With a single state at index 0, next and previous both end here and call nothing.
    if (v == stateIndex) return;
    OnBeforeStateChange.Invoke();
    stateIndex = v;
    // Checked again because a listener of OnBeforeStateChange may have changed States since the
    // clamp.
    if (stateIndex >= 0 && stateIndex < static_cast<int>(States.size()))
        States[static_cast<size_t>(stateIndex)].OnSelect.Invoke();
}

std::string ObjectStateController::StateName() const {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(States.size())) return {};
    return States[static_cast<size_t>(stateIndex)].name;
}

void ObjectStateController::setStateName(const std::string& name) {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].name == name) {
            setStateIndex(static_cast<int>(i));
            return;
        }
    }
}

void ObjectStateController::SelectNext() {
    if (States.empty()) return;
    // With 3 states, index 2 steps to (2 + 1) % 3 = 0.
    setStateIndex((stateIndex + 1) % static_cast<int>(States.size()));
}

void ObjectStateController::SelectPrevious() {
    if (States.empty()) return;
    // Index 0 is handled apart because -1 % 3 is -1 in C++, which the clamp would turn back into 0
    // instead of 2.
    setStateIndex(stateIndex == 0 ? static_cast<int>(States.size()) - 1 : stateIndex - 1);
}
