// Creates copies of object templates for designer-wired calls: Instantiate(template) makes a copy a
// child of this object, placed by the template's own local position and rotation relative to it.
// An empty template creates nothing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ObjectSpawnController final : public eng::Component {
public:
    void Instantiate(const eng::TemplateRef& prefab);

    static void Describe(eng::TypeInfo<ObjectSpawnController>& t);
};
