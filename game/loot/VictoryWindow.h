// The summary shown when the stage is won: the end-of-run window's look, buttons and count-up
// (the run time written by the stage, then this run's coins and kills counted up from zero), in a
// window of its own so the run can tell a won stage from a death. The stage (StageDirector)
// writes the time and activates it. Its object carries the end-of-run window's RunEndMenu too
// (the record line, MENU, QUIT and keys and the pad for the three), so a win records the run in
// BestRun as a death does.
#pragma once

#include "game/loot/FinalWindow.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class VictoryWindow final : public FinalWindow {
public:
    static void Describe(eng::TypeInfo<VictoryWindow>& t);
};
