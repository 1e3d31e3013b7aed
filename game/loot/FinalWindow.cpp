/*
 * Runs the end-of-run window. The first frame starts a coroutine that wires the restart button,
 * takes the run's coins and kills, waits a second and then counts both up from zero over about
 * another second. Restarting loads the active scene again by name.
 */
#include "game/loot/FinalWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/run/LevelManager.h"

namespace {

// The value shown while counting: truncated toward zero, held inside int's range.
int Truncated(float v) {
    // NaN fails both range tests below, so it must be caught first or it would reach the cast,
    // where the conversion is undefined.
    if (std::isnan(v)) return 0;
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    if (v <= -2147483648.0f) return -2147483647 - 1;
    if (v >= 2147483648.0f) return 2147483647;
    return static_cast<int>(v);
}

void ShowNumber(eng::Text* label, float value) {
    if (label == nullptr) return;
    // The longest value, -2147483648, takes 11 characters.
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, Truncated(value));
    if (error == std::errc{}) label->text.assign(text, end);
}

}  // namespace

void FinalWindow::Describe(eng::TypeInfo<FinalWindow>& t) {
    t.Field("restartButton", &FinalWindow::restartButton);
    t.Field("timerText", &FinalWindow::timerText);
    t.Field("moneyText", &FinalWindow::moneyText);
    t.Field("needMoneyCount", &FinalWindow::needMoneyCount);
    t.Field("currentMoneyCount", &FinalWindow::currentMoneyCount);
    t.Field("counterText", &FinalWindow::counterText);
    t.Field("needcounterCount", &FinalWindow::needcounterCount);
    t.Field("currentcounterCount", &FinalWindow::currentcounterCount);
}

void FinalWindow::Restart() {
    eng::Engine& engine = eng::Engine::Current();
    engine.LoadScene(engine.activeScene().name());
}

void FinalWindow::OnFirstFrame() {
    StartSequence(Summary());
}

eng::Sequence FinalWindow::Summary() {
    if (eng::Button* button = restartButton.get()) {
        // Both lists are emptied before Restart is added, so earlier handlers do not run beside
        // it; clearing afterwards would drop Restart too.
        button->onClick.Clear();
        button->onClickCalls.calls.clear();
        button->onClick.Add(&FinalWindow::Restart);
    }
    if (const LevelManager* run = LevelManager::Instance.get(); run != nullptr && run->playerData) {
        // What this run earned: the record's lifetime totals are not the run's summary.
        needMoneyCount = static_cast<float>(run->playerData->RunCoins());
        needcounterCount = static_cast<float>(run->playerData->RunKills());
    }

    // The button and the totals are set before this wait, so a click already works during the
    // pause.
    co_await eng::Wait::Seconds(1.0f);

    float remaining = 1.0f;
    // The body runs before the test, so the pass that brings `remaining` to 0 or below still
    // draws, with t at 1 and the full totals. With frames of 0.25 s and 40 coins the label reads
    // 10, 20, 30, 40.
    do {
        remaining -= eng::Time::deltaTime();
        // The clamp stops a long last frame from overshooting: a `remaining` of -0.2 would
        // otherwise give 1.2 times the total.
        const float t = std::clamp(1.0f - remaining, 0.0f, 1.0f);
        currentMoneyCount = needMoneyCount * t;
        currentcounterCount = needcounterCount * t;
        // The handles are resolved again on each pass, since a label may go away between frames.
        ShowNumber(moneyText.get(), currentMoneyCount);
        ShowNumber(counterText.get(), currentcounterCount);
        co_await eng::Wait::EndOfFrame();
    } while (remaining > 0);
}
