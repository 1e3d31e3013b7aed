/*
 * Formats the effect budget's numbers into a stack buffer each frame and copies them to the labels
 * that are set. The F3 switch comes first and ends the update while the panel is hidden. Without a
 * LevelQualitySettings no label is touched, not even those whose counts come from elsewhere.
 */
#include "game/effects/BodeisBloodCounters.h"

#include <cstdio>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/GemXP.h"

void BodeisBloodCounters::Describe(eng::TypeInfo<BodeisBloodCounters>& t) {
    t.Field("BodyCount", &BodeisBloodCounters::BodyCount);
    t.Field("BloodCount", &BodeisBloodCounters::BloodCount);
    t.Field("AliveCount", &BodeisBloodCounters::AliveCount);
    t.Field("LootCount", &BodeisBloodCounters::LootCount);
    t.Field("Panel", &BodeisBloodCounters::Panel);
}

namespace {

// Writes a line into a label, only when it differs from what the label shows (the readout runs every
// frame and must not allocate once the texts settle). `n` is snprintf's result for `line`.
template <size_t N>
void Show(eng::Text* label, const char (&line)[N], int n) {
    if (label == nullptr || n < 0) return;
    // snprintf returns the length it wanted, not what it wrote. With N = 96, a result of 120 is
    // cut to the 95 characters that fit before the terminator, while 40 stays 40.
    const std::string_view text(line, static_cast<size_t>(n) < N ? static_cast<size_t>(n) : N - 1);
    if (label->text != text) label->text.assign(text);
}

}  // namespace

void BodeisBloodCounters::OnUpdate() {
    if (eng::SceneObject* panel = Panel.get()) {
        // The key is read before the hidden test below, or F3 could hide the panel but not bring
        // it back.
        if (eng::Input::Current().GetKeyDown(eng::KeyCode::F3)) panel->SetActive(!panel->activeSelf());
        if (!panel->activeSelf()) return;
    }
    const LevelQualitySettings* s = LevelQualitySettings::Instance();
    if (s == nullptr) return;
    char line[96];
    if (const ObjectLimitPool* bodies = s->BodiesPool.get()) {
        // Used places are the capacity less the free ones: 30 with 12 free reads "18 out of 30".
        const int n = std::snprintf(line, sizeof line, "Bodies: %d out of %d. Ragdolls %d",
                                    bodies->Capacity - bodies->freeElements, bodies->Capacity,
                                    RagdollOnDeath::CurrentRagdolls);
        Show(BodyCount.get(), line, n);
    }
    if (const ObjectLimitPool* blood = s->BloodPool.get()) {
        const int n = std::snprintf(line, sizeof line, "Blood: %d out of %d.",
                                    blood->Capacity - blood->freeElements, blood->Capacity);
        Show(BloodCount.get(), line, n);
    }
    // The buffer is passed by reference and read inside Show, after snprintf, itself an argument,
    // has filled it. One buffer can therefore serve each label in turn.
    Show(AliveCount.get(), line,
         std::snprintf(line, sizeof line, "Alive enemies: %d.", EnemyController::AliveEnemies));
    Show(LootCount.get(), line,
         std::snprintf(line, sizeof line, "Loot on ground: %d.", GemXP::CrystallsAlive));
}
