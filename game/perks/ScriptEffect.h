// The base of scripted visuals: something a spike zone (or any other owner) can tell to end without
// knowing what kind of visual it is. The base Stop does nothing.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ScriptEffect : public eng::Component {
public:
    ScriptEffect() = default;
    ScriptEffect(const ScriptEffect&) = default;

    // Ends the visual.
    virtual void Stop() {}

    static void Describe(eng::TypeInfo<ScriptEffect>& t);
};
