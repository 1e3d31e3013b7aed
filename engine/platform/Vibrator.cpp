/*
 * Routes vibrate requests to the installed bridge, or to the desktop bridge when none is
 * installed. The desktop bridge logs each request and reduces it to a single rumble length for the
 * gamepad callback. It is a separate static object, so its callback survives while another bridge
 * is in use.
 */
#include "engine/platform/Vibrator.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::unique_ptr<VibratorBridge>& Installed() {
    static std::unique_ptr<VibratorBridge> bridge;
    return bridge;
}

// UINT32_MAX is reserved for "until stopped", so longer times are capped one below it. Callers
// pass positive values only.
uint32_t ToRumble(int64_t ms) {
    return ms >= static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX - 1 : static_cast<uint32_t>(ms);
}

}  // namespace

void DesktopVibrator::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    Log::Infof("Vibrator: vibrate %lld ms", static_cast<long long>(milliseconds));
    Rumble(ToRumble(milliseconds));
}

void DesktopVibrator::Vibrate(std::span<const int64_t> pattern, int repeat) {
    if (pattern.empty()) return;
    std::string text = "Vibrator: vibrate pattern [";
    int64_t on = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(pattern[i]);
        // Saturating: huge on-times must not overflow the sum.
        if (i % 2 == 1 && pattern[i] > 0)
            on = pattern[i] > std::numeric_limits<int64_t>::max() - on ? std::numeric_limits<int64_t>::max()
                                                                       : on + pattern[i];
    }
    text += "] repeat " + std::to_string(repeat);
    Log::Info(text);
    // An index outside the pattern plays once, like -1. For [0, 100, 50, 200] the odd entries add
    // up to 300 ms; with repeat 0 the rumble runs until Cancel.
    bool repeats = repeat >= 0 && static_cast<size_t>(repeat) < pattern.size();
    if (on > 0) Rumble(repeats ? UINT32_MAX : ToRumble(on));
}

void DesktopVibrator::Vibrate() {
    Log::Info("Vibrator: vibrate default");
    Rumble(static_cast<uint32_t>(kDefaultMilliseconds));
}

void DesktopVibrator::Cancel() {
    Rumble(0);
}

DesktopVibrator& Vibrator::Desktop() {
    static DesktopVibrator desktop;
    return desktop;
}

VibratorBridge& Vibrator::Bridge() {
    auto& b = Installed();
    return b ? *b : static_cast<VibratorBridge&>(Desktop());
}

// Destroys the bridge installed before, so references to it from Bridge() must not be kept.
void Vibrator::SetBridge(std::unique_ptr<VibratorBridge> bridge) {
    Installed() = std::move(bridge);
}

}  // namespace eng
