#include "game/leveling/Leveling_UI_LevelupWindow.h"

#include "engine/reflect/TypeRegistry.h"

void Leveling_UI_LevelupWindow::Describe(eng::TypeInfo<Leveling_UI_LevelupWindow>& /*t*/) {}
