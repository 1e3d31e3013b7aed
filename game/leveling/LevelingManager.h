// The leveling catalogue's manager. LevelupWindow is the level-up window registered for the current
// scene; the HUD opens it at every level-up (it is empty until a window registers, and reads as empty
// once that window is gone).
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class LevelingManager : public eng::Component {
public:
    static inline eng::Handle<Leveling_UI_LevelupWindow> LevelupWindow;

    static void Describe(eng::TypeInfo<LevelingManager>& t);
};
