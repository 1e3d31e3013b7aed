// The phone's vibrator, behind a small interface.
//
// Game code calls the static operations; they go to the installed bridge. The default bridge is
// the desktop one: each vibrate request writes one line to the debug log ("Vibrator: vibrate 16
// ms", "Vibrator: vibrate pattern [0, 100, 50] repeat -1", "Vibrator: vibrate default") and, when
// the runtime has installed a rumble callback for a connected gamepad, rumbles it. Cancel and
// HasVibrator never log. The Android runtime installs a bridge that calls the vibrator service.
//
// Pattern form: alternating off and on times in milliseconds, starting with an off time; `repeat`
// is the index to loop back to, or -1 to play once. A gamepad cannot follow a pattern, so the
// desktop bridge rumbles for the sum of the on times (until Cancel when the pattern repeats).
// Requests of zero or negative length do nothing. HasVibrator reports whether a vibrator can be
// reached: an installed bridge says so itself (true unless it overrides it); the desktop bridge has
// one while the runtime has installed a rumble callback, i.e. while a gamepad that can rumble is open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace eng {

class VibratorBridge {
public:
    virtual ~VibratorBridge() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void Vibrate(std::span<const int64_t> pattern, int repeat) = 0;
    virtual void Vibrate() = 0;
    virtual void Cancel() = 0;
    virtual bool HasVibrator() const { return true; }
};

// Rumble request to a gamepad: length in ms, 0 to stop, UINT32_MAX for "until stopped".
using RumbleCallback = std::function<void(uint32_t milliseconds)>;

class DesktopVibrator final : public VibratorBridge {
public:
    // Length of the argument-less vibrate on the desktop.
    static constexpr int64_t kDefaultMilliseconds = 250;

    void Vibrate(int64_t milliseconds) override;
    void Vibrate(std::span<const int64_t> pattern, int repeat) override;
    void Vibrate() override;
    void Cancel() override;
    bool HasVibrator() const override { return static_cast<bool>(rumble_); }

    // The runtime installs this while a gamepad is open and clears it (null) before closing it.
    void SetRumble(RumbleCallback rumble) { rumble_ = std::move(rumble); }

private:
    void Rumble(uint32_t ms) const {
        if (rumble_) rumble_(ms);
    }
    RumbleCallback rumble_;
};

class Vibrator {
public:
    static void Vibrate(int64_t milliseconds) { Bridge().Vibrate(milliseconds); }
    static void Vibrate(std::span<const int64_t> pattern, int repeat) { Bridge().Vibrate(pattern, repeat); }
    static void Vibrate() { Bridge().Vibrate(); }
    static void Cancel() { Bridge().Cancel(); }
    static bool HasVibrator() { return Bridge().HasVibrator(); }

    // The installed bridge (the desktop one until another is installed).
    static VibratorBridge& Bridge();
    // Installs a bridge; null puts the desktop one back.
    static void SetBridge(std::unique_ptr<VibratorBridge> bridge);
    // The desktop bridge, to install a gamepad rumble callback on it.
    static DesktopVibrator& Desktop();
};

}  // namespace eng
