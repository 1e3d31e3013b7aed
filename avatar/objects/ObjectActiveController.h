// Shows or hides its own object for designer-wired calls: Active reads the object's own active
// flag; writing it changes the flag only when it differs.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ObjectActiveController final : public eng::Component {
public:
    bool Active() const;
    void setActive(bool value);

    static void Describe(eng::TypeInfo<ObjectActiveController>& t);
};
