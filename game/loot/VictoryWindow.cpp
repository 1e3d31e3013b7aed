/*
 * Describes the window through its base, adding no fields of its own.
 */
#include "game/loot/VictoryWindow.h"

#include "engine/reflect/TypeRegistry.h"

void VictoryWindow::Describe(eng::TypeInfo<VictoryWindow>& t) {
    t.Base<FinalWindow>();
}
