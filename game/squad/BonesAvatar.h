// A motion capture source: `bones` of this hierarchy are to copy the same-named transforms under
// `otherRoot`; `name` is a label for the designer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

struct BonesAvatar {
    std::string name;
    std::vector<eng::Handle<eng::Transform>> bones;
    eng::Handle<eng::Transform> otherRoot;

    static void Describe(eng::TypeInfo<BonesAvatar>& t);
};
