#include "game/ArenaAutopilot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/JoystickController.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"
#include "game/run/StageDirector.h"

namespace arena {

using namespace eng;

namespace {

constexpr int kStickFinger = 7;
constexpr int kTapFinger = 8;
constexpr float kOfferLook = 0.4f;    // seconds a level-up's cards are looked at before a press
constexpr float kRestartWait = 3.0f;  // seconds on the end-of-run window before pressing restart
constexpr float kConfirmWait = 1.0f;  // seconds on the selection screen before confirming
constexpr float kSearchEvery = 0.5f;  // how often the selection screen is looked for
constexpr size_t kMaxEnemies = 1024;  // enemies weighed per frame (the nearest come first in practice)
constexpr int kDirections = 16;
constexpr float kArenaRadius = 30;            // past this distance from the middle the bot walks back
constexpr float kLookAhead = 3;               // how far ahead rocks are seen, metres
constexpr float kStuckCheck = 0.5f;           // game seconds between checks that the walk gets anywhere
constexpr float kReferenceFrame = 1.0f / 60;  // the frame the steering's smoothing is stated for

struct Bot {
    Handle<LevelManager> run;  // the run the state below belongs to
    Handle<JoystickController> stick;
    bool stickDown = false;
    Vec2 stickCentre;
    float nextLift = 6;  // unscaled time of the next short lift of the finger
    float liftedUntil = 0;
    bool tapDown = false;
    Vec2 tapAt;
    float offerSeen = -1;
    float finalSeen = -1;
    float selectSeen = -1;
    float lastSearch = -1e9f;
    Handle<Button> confirm;
    int choice = 0;
    Vec2 lastDir{0, 1};
    Vec2 checkedAt;          // the player's position at the last progress check
    float nextCheck = 0;     // game time of the next progress check
    float escapeUntil = -1;  // game time until which the walk sidesteps an obstacle
    Vec2 escapeDir;
    uint32_t rng = 0x2545F491u;
    std::array<Vec2, kMaxEnemies> enemies{};
};

Bot& State() {
    static Bot bot;
    return bot;
}

// The bot's own draws, so that playing does not change the game's random sequence.
float Draw(Bot& b, float low, float high) {
    b.rng ^= b.rng << 13;
    b.rng ^= b.rng >> 17;
    b.rng ^= b.rng << 5;
    return low + (high - low) * static_cast<float>(b.rng & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

Vec2 Centre(const RectTransform& rect) {
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool Pressable(const Button* b) {
    return b != nullptr && b->interactable && b->isActiveAndEnabled();
}

// A finger goes down on the button now and up in the next frame: a press of the button.
bool Tap(Bot& b, Input& input, const Button* button) {
    if (!Pressable(button)) return false;
    const auto* rect = button->object().GetComponent<RectTransform>();
    if (rect == nullptr) return false;
    b.tapAt = Centre(*rect);
    input.TouchDown(kTapFinger, b.tapAt);
    b.tapDown = true;
    return true;
}

void LiftStick(Bot& b, Input& input) {
    if (!b.stickDown) return;
    input.TouchUp(kStickFinger, input.pointerPosition());
    b.stickDown = false;
}

bool CallsMethod(const Button& button, const char* method) {
    for (const BoundCall& call : button.onClickCalls.calls)
        if (call.method == method) return true;
    return false;
}

// The first pressable button at or under t; one wired to a call of `method` wins over the others.
void FindButton(const Transform& t, const char* method, const Button*& first, const Button*& wired) {
    if (wired != nullptr || !t.object().activeInHierarchy()) return;
    if (const Button* b = t.object().GetComponent<Button>(); Pressable(b)) {
        if (first == nullptr) first = b;
        if (CallsMethod(*b, method)) wired = b;
    }
    for (const Transform* c : t.children()) FindButton(*c, method, first, wired);
}

// Item names compare as the loadout's do, ignoring case (ASCII letters; catalogue names are).
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// How much the bot wants an offer, as a person reading the card would: a new item while a slot of its
// kind is free (so that every kind of weapon on offer gets its turn), else a level of an item held,
// the lower that item's level the more (so that no item starves while another climbs); -1 for an
// item it can neither take nor raise.
int OfferWish(const LevelingCharacter& loadout, const ItemLevel& offer) {
    const auto& slots = offer.itsWeapon ? loadout.Weapons : loadout.Artifacts;
    bool free = false;
    for (const auto& slot : slots) {
        if (!slot) {
            free = true;
        } else if (SameName(slot->ItemName, offer.name)) {
            return slot->isMaxLevel ? -1 : 100 - slot->CurrentLevel;
        }
    }
    return free ? 200 : -1;
}

// The card to press: the most wanted offer; among equals the turn (`choice`) decides.
size_t PickOffer(const Leveling_UI_LevelupWindow& window, int choice) {
    const size_t n = window.Buttons.size();
    const LevelingCharacter* loadout = LevelingManager::CurrentPlayer.get();
    size_t best = static_cast<size_t>(choice) % n;
    if (loadout == nullptr || window.CurrentVariants.size() < n) return best;
    int bestWish = -2;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (static_cast<size_t>(choice) + k) % n;
        const ItemLevel* offer = window.CurrentVariants[i].get();
        const int wish = offer != nullptr ? OfferWish(*loadout, *offer) : -2;
        if (wish > bestWish) {
            bestWish = wish;
            best = i;
        }
    }
    return best;
}

// A summary window's restart: a button under the window wired to a restart, else its first
// pressable button.
const Button* RestartButton(const FinalWindow& window) {
    const Button* first = nullptr;
    const Button* wired = nullptr;
    FindButton(window.transform(), "Restart", first, wired);
    return wired != nullptr ? wired : first;
}

// The window that ends a run, when one is showing: the end-of-run window after a death, or the
// victory window after a won stage.
const FinalWindow* ShownSummary() {
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    if (const FinalWindow* final = hud != nullptr ? hud->finaWindow.get() : nullptr;
        final != nullptr && final->object().activeInHierarchy())
        return final;
    const StageDirector* stage = StageDirector::Instance.get();
    const FinalWindow* victory = stage != nullptr ? stage->victoryWindow.get() : nullptr;
    return victory != nullptr && victory->object().activeInHierarchy() ? victory : nullptr;
}

// The selection screen's confirm button: one wired to ClickOnConfirm, else the first pressable button
// under the selection canvas.
Button* FindConfirm(Engine& engine) {
    const SelectCharacterCanvas* canvas = engine.FindFirst<SelectCharacterCanvas>();
    if (canvas == nullptr) return nullptr;
    Button* wired = nullptr;
    engine.ForEachObject([&](SceneObject& o) {
        if (Button* b = o.GetComponent<Button>(); Pressable(b) && CallsMethod(*b, "ClickOnConfirm"))
            wired = b;
        return wired == nullptr;
    });
    if (wired != nullptr) return wired;
    Button* first = canvas->object().GetComponentInChildren<Button>();
    return Pressable(first) ? first : nullptr;
}

// How crowded the ground around q is: every enemy adds more the closer it stands, so a pack weighs
// more than a single enemy at the same distance.
float Density(const Bot& b, size_t count, Vec2 q) {
    float sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const float dx = b.enemies[i].x - q.x, dy = b.enemies[i].y - q.y;
        sum += 1.0f / (dx * dx + dy * dy + 2.0f);
    }
    return sum;
}

// Where to walk, as a joystick direction (screen right is world +x, screen up world +z).
Vec2 SteerDirection(Bot& b, const PlayerController& player, LayerMask obstacles) {
    const Vec3 p3 = player.transform().position();
    const Vec2 p{p3.x, p3.z};
    const float t = Time::time();
    // Held against something (a rock, a wall of enemies) and going nowhere: step aside for a moment.
    if (t >= b.nextCheck) {
        const Vec2 moved = p - b.checkedAt;
        if (b.nextCheck > 0 && moved.x * moved.x + moved.y * moved.y < 0.5f * 0.5f && t >= b.escapeUntil) {
            const float side = Draw(b, 0, 1) < 0.5f ? 1.0f : -1.0f;
            b.escapeDir = Vec2{-b.lastDir.y * side, b.lastDir.x * side} * 0.8f - b.lastDir * 0.6f;
            b.escapeUntil = t + 0.8f;
        }
        b.checkedAt = p;
        b.nextCheck = t + kStuckCheck;
    }
    size_t count = 0;
    for (const EnemyController* e : EnemyController::enemies) {
        if (count == kMaxEnemies) break;
        const Vec3 q = e->transform().position();
        const float dx = q.x - p.x, dy = q.z - p.y;
        if (dx * dx + dy * dy < 30 * 30) b.enemies[count++] = {q.x, q.z};
    }
    // The nearest gem that is not inside the crowd.
    Vec2 toGem{};
    float gemDistance = 0;
    float best = 1e9f;
    for (const GemXP_Data& g : GemXP_Manager::gems) {
        if (g.gemXP == nullptr) continue;
        const Vec3 q = g.gemXP->transform().position();
        const Vec2 d{q.x - p.x, q.z - p.y};
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (dist > 25) continue;
        const float cost = dist + 40 * Density(b, count, {q.x, q.z});
        if (cost < best) {
            best = cost;
            gemDistance = dist;
            toGem = dist > 1e-3f ? d * (1.0f / dist) : Vec2{};
        }
    }
    const float here = Density(b, count, p);
    // While the ground is quiet, go after the nearest enemy that stands alone: the weapons reach
    // only so far, and a lone enemy is cheap to kill.
    Vec2 toPrey{};
    if (here < 0.3f) {
        float nearest = 20 * 20;
        size_t prey = count;
        for (size_t i = 0; i < count; ++i) {
            const Vec2 d = b.enemies[i] - p;
            const float d2 = d.x * d.x + d.y * d.y;
            if (d2 > 2.5f * 2.5f && d2 < nearest) {
                nearest = d2;
                prey = i;
            }
        }
        if (prey < count && Density(b, count, b.enemies[prey]) < 0.75f) {
            const Vec2 d = b.enemies[prey] - p;
            toPrey = d * (1.0f / std::sqrt(std::max(nearest, 1e-4f)));
        }
    }
    const float out = std::sqrt(p.x * p.x + p.y * p.y);
    Vec2 bestDir = b.lastDir;
    float bestScore = 1e30f;
    for (int k = 0; k < kDirections; ++k) {
        const float a = static_cast<float>(k) * (6.2831853f / kDirections);
        const Vec2 d{std::cos(a), std::sin(a)};
        float score = Density(b, count, p + d * 2.5f) + 0.6f * Density(b, count, p + d * 5.0f);
        // Gems are worth a detour while the ground is quiet.
        if (gemDistance > 0) {
            const float along = d.x * toGem.x + d.y * toGem.y;
            score -= (0.3f + here) * 0.7f * along / (1.0f + 0.12f * gemDistance);
        }
        score -= 0.12f * (d.x * toPrey.x + d.y * toPrey.y);
        // Rocks ahead block the walk.
        if (auto hit =
                PhysicsWorld::Get().Raycast(Vec3{p.x, 0.6f, p.y}, Vec3{d.x, 0, d.y}, kLookAhead, obstacles))
            score += 1.5f * (1.0f - hit->distance / kLookAhead);
        if (t < b.escapeUntil) score -= 0.5f * (d.x * b.escapeDir.x + d.y * b.escapeDir.y);
        const Vec2 ahead = p + d * 5.0f;
        const float aheadOut = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
        if (aheadOut > kArenaRadius) score += 0.03f * (aheadOut - kArenaRadius);
        if (out > kArenaRadius) score -= 0.01f * (out - kArenaRadius) * (d.x * -p.x + d.y * -p.y) / out;
        // Keep to the walk: a small cost for turning away from the last direction.
        score += 0.02f * (1.0f - (d.x * b.lastDir.x + d.y * b.lastDir.y));
        if (score < bestScore) {
            bestScore = score;
            bestDir = d;
        }
    }
    // Turn toward the choice over about a tenth of a second, like a thumb sliding on the glass: 30 %
    // of the way per sixtieth of a second, whatever the frame length.
    const float frame = Time::unscaledDeltaTime() > 0 ? Time::unscaledDeltaTime() : kReferenceFrame;
    const float keep = std::pow(0.7f, std::min(frame, 0.25f) / kReferenceFrame);
    Vec2 dir = b.lastDir * keep + bestDir * (1.0f - keep);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 1e-3f ? dir * (1.0f / len) : bestDir;
    b.lastDir = dir;
    return dir;
}

}  // namespace

void PlayArena(Engine& engine) {
    Bot& b = State();
    Input& input = Input::Current();
    const float now = Time::unscaledTime();

    // A tap lifts in the frame after it went down.
    if (b.tapDown) {
        input.TouchUp(kTapFinger, b.tapAt);
        b.tapDown = false;
        return;
    }

    LevelManager* run = LevelManager::Instance.get();
    if (run != b.run.get()) {
        // Another scene: whatever the fingers held belongs to the old one.
        LiftStick(b, input);
        b.run = run;
        b.stick = run != nullptr ? engine.FindFirst<JoystickController>() : nullptr;
        b.offerSeen = b.finalSeen = b.selectSeen = -1;
        b.lastDir = {0, 1};
        b.nextCheck = 0;
        b.escapeUntil = -1;
        b.liftedUntil = 0;
        b.nextLift = now + Draw(b, 5.0f, 10.0f);
    }

    if (run == nullptr) {
        // No run showing: the selection screen, when there is one.
        if (!b.confirm && now - b.lastSearch >= kSearchEvery) {
            b.lastSearch = now;
            b.confirm = FindConfirm(engine);
        }
        if (!Pressable(b.confirm.get())) {
            b.selectSeen = -1;
            return;
        }
        if (b.selectSeen < 0) b.selectSeen = now;
        if (now - b.selectSeen >= kConfirmWait && Tap(b, input, b.confirm.get())) b.selectSeen = now;
        return;
    }

    if (const FinalWindow* final = ShownSummary()) {
        LiftStick(b, input);
        if (b.finalSeen < 0) b.finalSeen = now;
        // Pressed again a while later should the first press not have taken.
        if (now - b.finalSeen >= kRestartWait && Tap(b, input, RestartButton(*final))) b.finalSeen = now;
        return;
    }
    b.finalSeen = -1;

    const Leveling_UI_LevelupWindow* window = LevelingManager::LevelupWindow.get();
    if (window != nullptr && window->showingOffers() && !window->Buttons.empty()) {
        LiftStick(b, input);
        if (b.offerSeen < 0) b.offerSeen = now;
        if (now - b.offerSeen >= kOfferLook) {
            const Button* card = window->Buttons[PickOffer(*window, b.choice)].get();
            if (Tap(b, input, card)) {
                ++b.choice;
                b.offerSeen = now;
            }
        }
        return;
    }
    b.offerSeen = -1;

    const PlayerController* player = run->player.get();
    const JoystickController* stick = b.stick.get();
    if (player == nullptr || !player->IsAlive() || stick == nullptr || !stick->rect_JoystickCircle ||
        !stick->object().activeInHierarchy()) {
        LiftStick(b, input);
        return;
    }
    // Now and then the thumb comes off the glass for a moment.
    if (now < b.liftedUntil) return;
    if (now >= b.nextLift) {
        LiftStick(b, input);
        b.liftedUntil = now + Draw(b, 0.1f, 0.3f);
        b.nextLift = b.liftedUntil + Draw(b, 5.0f, 10.0f);
        return;
    }
    if (!b.stickDown) {
        b.stickCentre = Centre(*stick->rect_JoystickCircle);
        input.TouchDown(kStickFinger, b.stickCentre);
        b.stickDown = true;
        return;
    }
    Vec3 corners[4];
    stick->rect_JoystickCircle->GetWorldCorners(corners);
    const float radius = (corners[2].y - corners[0].y) * 0.5f;
    const Vec2 dir = SteerDirection(b, *player, run->terrainLayerMask);
    input.TouchMove(kStickFinger, b.stickCentre + dir * radius * 0.8f);
}

}  // namespace arena
