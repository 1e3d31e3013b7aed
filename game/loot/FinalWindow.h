// The end-of-run summary. The HUD writes the run time into timerText and activates the window's
// object when the run ends.
//
// On its first frame the window wires its restart button (every earlier listener removed, designer
// calls included; one listener that reloads the active scene by name), reads this run's coins and
// kills from the player record (RunCoins, RunKills: not the lifetime totals) once, holds one second of scaled
// time, then counts both labels up from 0 over one second of scaled time, truncating, so they end exactly at
// the totals. At time scale 0 the hold and the count-up stand still. A missing button or label is skipped.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class FinalWindow : public eng::Component {
public:
    eng::Handle<eng::Button> restartButton;
    eng::Handle<eng::Text> timerText;
    eng::Handle<eng::Text> moneyText;
    float needMoneyCount = 0;
    float currentMoneyCount = 0;
    eng::Handle<eng::Text> counterText;
    float needcounterCount = 0;
    float currentcounterCount = 0;

    // Reloads the active scene: a new run.
    static void Restart();

    static void Describe(eng::TypeInfo<FinalWindow>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Sequence Summary();
};
