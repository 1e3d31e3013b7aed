// Destroys what designers point it at: Destroy(object) the object and everything under it,
// Destroy(component) that component alone, DestroyChildren() every direct child of this object.
// Destruction takes effect at the end of the frame: every child present when DestroyChildren is
// called goes; children added after the call stay.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ObjectDestroyController final : public eng::Component {
public:
    void Destroy(const eng::Handle<eng::SceneObject>& target);
    void Destroy(const eng::Handle<eng::Component>& target);
    void DestroyChildren();

    static void Describe(eng::TypeInfo<ObjectDestroyController>& t);
};
