// The crowd tests' menu: its buttons open the 3D rigid-body scene "3d_rb", the 2D rigid-body scene
// "2d_rb" and the navigation-agent scene "3d_NMA", each replacing the current scene.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ScenesMenuScript final : public eng::Component {
public:
    static constexpr const char* kThreeRB = "3d_rb";
    static constexpr const char* kTwoRB = "2d_rb";
    static constexpr const char* kThreeNMA = "3d_NMA";

    ScenesMenuScript() = default;
    ScenesMenuScript(const ScenesMenuScript&) = default;

    void GoThreeRB();
    void GoTwoRB();
    void GoThreeNMA();

    static void Describe(eng::TypeInfo<ScenesMenuScript>& t);
};
