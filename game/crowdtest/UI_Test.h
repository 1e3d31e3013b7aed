// The crowd tests' overlay: at creation it asks for 60 frames a second and keeps its object across
// scene loads; every frame its label reads "Enemies : " and the number of living game enemies.
//
// One overlay survives: one created while another is alive (the menu loaded again) removes its own
// object at once, so that the overlays do not pile up.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class UI_Test final : public eng::Component {
public:
    eng::Handle<eng::Text> enemiesCounterTMP;

    UI_Test() = default;
    UI_Test(const UI_Test&) = default;

    // The surviving overlay, absent when there is none.
    static inline eng::Handle<UI_Test> Survivor;

    static void Describe(eng::TypeInfo<UI_Test>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};
