// The run's HUD, one per scene, reached through Instance: it owns the run's experience and level,
// decides level-ups (pausing the run at time scale 0 and opening the level-up choice), keeps the run
// timer in scaled time, and opens the end-of-run window when the player dies.
//
// levelsExp[k] is the cost of level index k; past the last entry every level costs the last entry,
// an empty list never levels up, and a cost of 0 or less draws the bar full. One AddExp levels up
// at most once, the surplus carrying over. The level-up choice is the registered level-up window,
// else the reward panel of the level just completed; without either nothing pauses the run, since
// nothing would end the pause. After PlayerDie experience still counts but no level-up comes, the
// timer stands still and the player record is saved. Every reference may be missing; the HUD then
// skips that part. Labels are rewritten only when what they show changes, and the per-frame work
// allocates nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/leveling/SlopedSlider.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/loot/FinalWindow.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class UI_MainManager final : public eng::Component {
public:
    eng::Handle<UI_InfoPanel> infoPanel;
    eng::Handle<eng::SceneObject> joystickGO;
    static inline eng::Handle<UI_MainManager> Instance;
    std::vector<float> levelsExp;
    int currentLevel = 0;
    float currentExp = 0;
    std::vector<eng::Handle<eng::SceneObject>> rewardPanels;
    eng::Handle<SlopedSlider> expSlider;
    eng::Handle<eng::Text> timerText;
    eng::Handle<eng::Text> levelText;
    eng::Handle<eng::Text> enemyCounterText;
    float timer = 0;
    eng::Handle<FinalWindow> finaWindow;
    bool isPlayerAlive = true;

    void AddExp(float val);
    void PlayerDie();
    void ResetTime();
    // Writes the run timer as "m:ss" into `label` (nothing without a label).
    void WriteRunTime(eng::Text* label) const;

    static void Describe(eng::TypeInfo<UI_MainManager>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    // The threshold of the current level (the last entry past the end), null when there is none.
    const float* CurrentThreshold() const;
    // What the level bar aims at: currentExp over the threshold; 0 without thresholds, 1 (full) for a
    // threshold of 0 or less.
    float LevelRatio() const;
    // Rewrites the timer label when the whole seconds differ from the last ones written.
    void WriteTimerText();

    int writtenTimerSeconds_ = -1;
};
