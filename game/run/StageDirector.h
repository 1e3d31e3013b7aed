// The stage of a run: fifteen minutes of rising waves (the scene's wave timetable), a boss at ten
// minutes and a final boss at fifteen; the stage is won when the final boss dies.
//
// Bosses report their death here (BossController). On a final boss's death, while the player lives,
// the stage is won once: the wave timetable and its spawners stop, the horde leaves the field (retired,
// without drops or kills), the player can no longer be hurt, the HUD's timer stops and offers no more
// level-ups, the player record is saved, and windowDelay seconds of scaled time later the victory
// window opens with the run time "m:ss" in its timer label. A boss that dies after the player, or a
// second final boss, changes nothing. stageLength is the designer's figure for the stage's length
// (the final boss's time in the timetable); the HUD's timer is what the stage reads as the run time.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/loot/VictoryWindow.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class BossController;

class StageDirector final : public eng::Component {
public:
    float stageLength = 900;
    float windowDelay = 2;
    eng::Handle<eng::SceneObject> waves;  // the wave timetable's object, stopped on a win
    eng::Handle<VictoryWindow> victoryWindow;
    static inline eng::Handle<StageDirector> Instance;

    void BossDown(const BossController& boss);
    bool won() const { return won_; }

    static void Describe(eng::TypeInfo<StageDirector>& t);

protected:
    void OnCreate() override;

private:
    void Win();
    eng::Sequence OpenWindow();

    bool won_ = false;
};
