// A marker component on loot objects; it has no fields and no behaviour.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class LootController final : public eng::Component {
public:
    static void Describe(eng::TypeInfo<LootController>& t);
};
