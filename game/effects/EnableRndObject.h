// Picks a variant on its first frame: activates one entry of Objs chosen at random and leaves the
// others as they are. An empty list enables nothing.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}

class EnableRndObject final : public eng::Component {
public:
    std::vector<eng::Handle<eng::SceneObject>> Objs;

    EnableRndObject() = default;
    EnableRndObject(const EnableRndObject&) = default;

    static void Describe(eng::TypeInfo<EnableRndObject>& t);

protected:
    void OnFirstFrame() override;
};
