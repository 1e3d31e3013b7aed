#include "game/leveling/UI_MainManager.h"

#include <cmath>
#include <cstdio>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/leveling/LevelingManager.h"
#include "game/run/LevelManager.h"

namespace {

// Whole seconds of a run time; NaN and negative times read as 0, and the count stops at about 68
// years instead of overflowing.
int WholeSeconds(float seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds >= 2147483520.0f) return 2147483520;  // the largest float below 2^31
    return static_cast<int>(seconds);
}

// "m:ss": whole minutes with no padding, then the seconds within the minute on two digits. Both come
// from the one whole-second count, so a time just under a minute never reads as the next minute.
template <size_t N>
int FormatTimer(int wholeSeconds, char (&out)[N]) {
    return std::snprintf(out, N, "%d:%02d", wholeSeconds / 60, wholeSeconds % 60);
}

void SetLabel(eng::Text* label, const char* text, int length) {
    if (label != nullptr && length >= 0) label->text.assign(text, static_cast<size_t>(length));
}

}  // namespace

void UI_MainManager::Describe(eng::TypeInfo<UI_MainManager>& t) {
    t.Field("infoPanel", &UI_MainManager::infoPanel);
    t.Field("joystickGO", &UI_MainManager::joystickGO);
    t.Field("levelsExp", &UI_MainManager::levelsExp);
    t.Field("currentLevel", &UI_MainManager::currentLevel);
    t.Field("currentExp", &UI_MainManager::currentExp);
    t.Field("rewardPanels", &UI_MainManager::rewardPanels);
    t.Field("expSlider", &UI_MainManager::expSlider);
    t.Field("timerText", &UI_MainManager::timerText);
    t.Field("levelText", &UI_MainManager::levelText);
    t.Field("enemyCounterText", &UI_MainManager::enemyCounterText);
    t.Field("timer", &UI_MainManager::timer);
    t.Field("finaWindow", &UI_MainManager::finaWindow);
    t.Field("isPlayerAlive", &UI_MainManager::isPlayerAlive);
    t.Method("AddExp", &UI_MainManager::AddExp);
    t.Method("PlayerDie", &UI_MainManager::PlayerDie);
    t.Method("ResetTime", &UI_MainManager::ResetTime);
}

void UI_MainManager::OnCreate() {
    if (UI_MainManager* other = Instance.get();
        other != nullptr && other != this && !other->isBeingDestroyed()) {
        eng::Engine::Current().Destroy(object());
        return;
    }
    Instance = this;
}

void UI_MainManager::OnFirstFrame() {
    if (UI_InfoPanel* panel = infoPanel.get()) panel->UpdateCoinsUI();
    SetLabel(enemyCounterText.get(), "0", 1);
}

void UI_MainManager::OnUpdate() {
    if (SlopedSlider* bar = expSlider.get()) bar->destoValue = LevelRatio();
    if (isPlayerAlive) {
        timer += eng::Time::deltaTime();
        WriteTimerText();
    }
}

const float* UI_MainManager::CurrentThreshold() const {
    if (levelsExp.empty()) return nullptr;
    // Past the last entry, levels keep coming at the last entry's cost.
    const size_t last = levelsExp.size() - 1;
    const size_t index = currentLevel < 0 ? 0 : static_cast<size_t>(currentLevel);
    return &levelsExp[index < last ? index : last];
}

float UI_MainManager::LevelRatio() const {
    const float* threshold = CurrentThreshold();
    if (threshold == nullptr) return 0;
    // A threshold of nothing is already met: the bar is drawn full rather than divided by zero.
    if (!(*threshold > 0)) return 1;
    return currentExp / *threshold;
}

void UI_MainManager::AddExp(float val) {
    currentExp += val;
    if (!isPlayerAlive) return;  // a finished run keeps counting experience but offers nothing
    const float* threshold = CurrentThreshold();
    if (threshold == nullptr || currentExp < *threshold) return;
    const float completed = *threshold;

    // Pause first, then open the choice: a window that closes itself at once (nothing to offer)
    // sets the time scale back to 1 and leaves the run running.
    if (Leveling_UI_LevelupWindow* window = LevelingManager::LevelupWindow.get()) {
        eng::Time::setTimeScale(0);
        window->object().SetActive(true);
    } else if (currentLevel >= 0 && static_cast<size_t>(currentLevel) < rewardPanels.size()) {
        // Without a panel for this level there is nothing to close a pause with, so none starts.
        if (eng::SceneObject* panel = rewardPanels[static_cast<size_t>(currentLevel)].get()) {
            eng::Time::setTimeScale(0);
            panel->SetActive(true);
        }
    }

    currentExp -= completed;
    ++currentLevel;
    char label[24];
    SetLabel(levelText.get(), label, std::snprintf(label, sizeof label, "Lvl %d", currentLevel + 1));
    if (SlopedSlider* bar = expSlider.get()) bar->SetMax();
}

void UI_MainManager::PlayerDie() {
    isPlayerAlive = false;
    WriteTimerText();
    if (FinalWindow* window = finaWindow.get()) {
        WriteRunTime(window->timerText.get());
        window->object().SetActive(true);
    }
    // The run's coins and kills are stored now: the program may be closed on the end-of-run window.
    if (LevelManager* run = LevelManager::Instance.get(); run != nullptr && run->playerData)
        run->playerData->SaveData();
}

void UI_MainManager::WriteRunTime(eng::Text* label) const {
    char text[24];
    SetLabel(label, text, FormatTimer(WholeSeconds(timer), text));
}

void UI_MainManager::ResetTime() {
    eng::Time::setTimeScale(1);
}

void UI_MainManager::WriteTimerText() {
    const int seconds = WholeSeconds(timer);
    eng::Text* label = timerText.get();
    if (label == nullptr || seconds == writtenTimerSeconds_) return;
    char text[24];
    SetLabel(label, text, FormatTimer(seconds, text));
    writtenTimerSeconds_ = seconds;
}
