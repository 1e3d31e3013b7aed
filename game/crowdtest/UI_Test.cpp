/*
 * Claims the static Survivor slot at creation or removes itself, then refreshes its label from the
 * enemy list each frame.
 */
#include "game/crowdtest/UI_Test.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyController.h"

void UI_Test::Describe(eng::TypeInfo<UI_Test>& t) {
    t.Field("enemiesCounterTMP", &UI_Test::enemiesCounterTMP);
}

void UI_Test::OnCreate() {
    eng::Engine& engine = eng::Engine::Current();
    // An overlay already being destroyed does not count as a rival, so a new one can take its
    // place.
    if (UI_Test* other = Survivor.get(); other != nullptr && other != this && !other->isBeingDestroyed()) {
        engine.Destroy(&object());
        return;
    }
    Survivor = this;
    eng::Time::setTargetFrameRate(60);
    engine.KeepAcrossLoads(object());
}

void UI_Test::OnUpdate() {
    if (eng::Text* label = enemiesCounterTMP.get())
        label->text = "Enemies : " + std::to_string(EnemyController::enemies.size());
}
