// Scatters cracks around a world position on its first frame: Count times, two templates drawn at
// random are placed back to back (the second facing the opposite way) at a random distance up to
// Radius (uniform in radius, so they cluster toward StartPos) with a random horizontal facing. Mortar
// blasts carry it to crack the ground. An empty template list places nothing.
#pragma once

#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
}

class CraksGen final : public eng::Component {
public:
    std::vector<eng::TemplateRef> CraksPrefabs;
    eng::Vec3 StartPos;
    float Radius = 0;
    int Count = 0;

    CraksGen() = default;
    CraksGen(const CraksGen&) = default;

    // One scatter draw: a point around `center` within `radius` and a horizontal facing (draws x, z,
    // the distance, then x', z').
    static void Scatter(const eng::Vec3& center, float radius, eng::Vec3& at, eng::Vec3& facing);

    static void Describe(eng::TypeInfo<CraksGen>& t);

protected:
    void OnFirstFrame() override;
};
