// Scatters decorations around a world position on its first frame: Count times, one template drawn
// at random is placed at a random distance up to Radius from StartPos with a random horizontal
// facing (the same draws as CraksGen's, one object a step). An empty template list places nothing.
#pragma once

#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
}

class DecorRndGen final : public eng::Component {
public:
    std::vector<eng::TemplateRef> CraksPrefabs;
    eng::Vec3 StartPos;
    float Radius = 0;
    int Count = 0;

    DecorRndGen() = default;
    DecorRndGen(const DecorRndGen&) = default;

    static void Describe(eng::TypeInfo<DecorRndGen>& t);

protected:
    void OnFirstFrame() override;
};
