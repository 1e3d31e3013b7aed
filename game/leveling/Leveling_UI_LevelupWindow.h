// The level-up choice window. Activating its object (the HUD does so at a level-up) shows the
// offers; choosing one gives the item and resumes the run.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class Leveling_UI_LevelupWindow : public eng::Component {
public:
    static void Describe(eng::TypeInfo<Leveling_UI_LevelupWindow>& t);
};
