// A list of named states, one current, with a designer callback per state (a switch with positions,
// a lamp with modes).
//
// Writing StateIndex clamps to the states; a different index calls OnBeforeStateChange, stores the
// index, then calls the new state's OnSelect. The state at creation is never announced. StateName
// selects the first state of exactly that name (an unknown name changes nothing); SelectNext and
// SelectPrevious step with wrap-around. With no states nothing changes.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"

class ObjectStateController final : public eng::Component {
public:
    struct State {
        std::string name;
        eng::BoundCallList<> OnSelect;
        static void Describe(eng::TypeInfo<State>& t);
    };

    int stateIndex = 0;
    eng::BoundCallList<> OnBeforeStateChange;
    std::vector<State> States;

    int StateIndex() const { return stateIndex; }
    void setStateIndex(int value);
    std::string StateName() const;
    void setStateName(const std::string& name);
    void SelectNext();
    void SelectPrevious();

    static void Describe(eng::TypeInfo<ObjectStateController>& t);
};
