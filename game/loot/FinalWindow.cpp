#include "game/loot/FinalWindow.h"

#include "engine/reflect/TypeRegistry.h"

void FinalWindow::Describe(eng::TypeInfo<FinalWindow>& t) {
    t.Field("timerText", &FinalWindow::timerText);
}
