#include "game/ArenaAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringUtil.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/JoystickController.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

namespace arena {

using namespace eng;

namespace {

// Taps a card of the level-up window while it offers a choice: a second finger goes down on the card
// in one frame and up in the next. Returns whether the window had the bot's attention.
bool ChooseOffer(Input& input) {
    static constexpr int kTapFinger = 8;
    static int choice = 0;
    static Vec2 at;
    const bool down = std::any_of(input.touches().begin(), input.touches().end(),
                                  [](const Touch& t) { return t.fingerId == kTapFinger; });
    if (down) {
        input.TouchUp(kTapFinger, at);
        return true;
    }
    const Leveling_UI_LevelupWindow* window = LevelingManager::LevelupWindow.get();
    if (window == nullptr || !window->showingOffers() || window->Buttons.empty()) return false;
    const Button* card = window->Buttons[static_cast<size_t>(choice++) % window->Buttons.size()].get();
    const auto* rect = card != nullptr ? card->object().GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) return false;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    at = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    input.TouchDown(kTapFinger, at);
    return true;
}

// Where the bot wants to walk, as a joystick direction (screen right is world +x, screen up world +z):
// away from the enemies close by, the nearest ones pushing hardest, toward the nearest gem, and back
// toward the middle when far out; a slow wander when nothing calls.
Vec2 SteerDirection() {
    const LevelManager* run = LevelManager::Instance.get();
    const PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    const float t = Time::unscaledTime();
    const Vec2 wander{std::cos(t * 0.4f), std::sin(t * 0.4f)};
    if (player == nullptr) return wander;
    const Vec3 p3 = player->transform().position();
    const Vec2 p{p3.x, p3.z};
    Vec2 away{};
    for (const EnemyController* e : EnemyController::enemies) {
        const Vec3 q = e->transform().position();
        const Vec2 d{q.x - p.x, q.z - p.y};
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 < 7) away = away - d * (1.0f / std::max(d2, 0.5f));
    }
    Vec2 toGem{};
    float best = 30 * 30;
    for (const GemXP_Data& g : GemXP_Manager::gems) {
        const Vec3 q = g.gemXP->transform().position();
        const Vec2 d{q.x - p.x, q.z - p.y};
        const float d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) {
            best = d2;
            toGem = d * ((d2 < 25 ? 2.5f : 1.2f) / std::sqrt(std::max(d2, 1e-4f)));
        }
    }
    Vec2 dir = away * 2.5f + toGem + wander * 0.3f;
    const float out = std::sqrt(p.x * p.x + p.y * p.y);
    if (out > 50) dir = dir - p * (0.8f / out);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    return len > 1e-3f ? dir * (1.0f / len) : wander;
}

}  // namespace

void PlayArena(Engine& engine) {
    Input& input = Input::Current();
    if (ChooseOffer(input)) return;
    // One finger on the knob, steering around a slow circle with a wobble.
    static constexpr int kFinger = 7;
    static Handle<JoystickController> found;  // looked up again after a reload
    if (!found) found = engine.FindFirst<JoystickController>();
    const JoystickController* stick = found.get();
    const bool down = std::any_of(input.touches().begin(), input.touches().end(),
                                  [](const Touch& t) { return t.fingerId == kFinger; });
    if (stick == nullptr || !stick->rect_Joystick || !stick->object().activeInHierarchy()) {
        if (down) input.TouchUp(kFinger, input.pointerPosition());
        return;
    }
    Vec3 corners[4];
    stick->rect_JoystickCircle->GetWorldCorners(corners);
    const Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const float radius = (corners[2].y - corners[0].y) * 0.5f;
    if (!down) {
        input.TouchDown(kFinger, centre);
        return;
    }
    const Vec2 dir = SteerDirection();
    input.TouchMove(kFinger, centre + dir * radius * 0.8f);
}

std::string ArenaSummary(Engine& engine) {
    const LevelManager* run = LevelManager::Instance.get();
    const PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    std::string out = Format("arena: %.1f s played, %llu frames\n", Time::time(),
                             static_cast<unsigned long long>(Time::frameCount()));
    if (player != nullptr) {
        const Vec3 p = player->transform().position();
        const float hp = player->healthController ? player->healthController->currentHP : 0.0f;
        out += Format("player at (%.1f, %.1f, %.1f), health %.0f\n", p.x, p.y, p.z, hp);
    } else {
        out += "player gone\n";
    }
    if (hud != nullptr)
        out += Format("level %d, experience %.1f, run time %.1f s\n", hud->currentLevel + 1, hud->currentExp,
                      hud->timer);
    if (run != nullptr && run->playerData)
        out += Format("kills %d, coins %d this run; %zu enemies alive, %zu gems on the ground\n",
                      run->playerData->RunKills(), run->playerData->RunCoins(),
                      EnemyController::enemies.size(), GemXP_Manager::gems.size());
    (void)engine;
    return out;
}

}  // namespace arena
