// Marks a trigger volume as a teleport point for ObjectTeleportableController; it has no behaviour.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ObjectTeleportController final : public eng::Component {
public:
    static void Describe(eng::TypeInfo<ObjectTeleportController>& /*t*/) {}
};
