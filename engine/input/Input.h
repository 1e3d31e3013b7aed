// The input service: keys, mouse, touches, gamepad, named axes and the pointer position.
//
// It is an engine system. The desktop runtime translates SDL events into the feed calls below; a
// test or a bot calls the same feed. Feed calls may come at any time; what they change becomes
// this frame's state at the frame boundary (NewFrame), which the engine runs first thing in every
// frame (OnFrameBegin). Between two boundaries every read returns the same values.
//
// Frame rules:
//   - A key or mouse button reads "down" in the frame after it went down, "up" in the frame after
//     it went up, and "held" while it is down; a press released before the boundary still reads
//     held (and down and up) for that one frame, so no tap is lost. A down for a key already held
//     (keyboard auto-repeat) is ignored.
//   - Touches are listed in the order they went down. A touch reads Began in its first frame (delta
//     0), then Moved or Stationary, then Ended or Cancelled for one frame; it is gone in the frame
//     after that. A touch that goes down and up between two boundaries reads Began, then Ended.
//   - Mouse delta and wheel sum everything fed since the previous boundary.
//
// Named axes (GetAxis):
//   "Horizontal"  D / RightArrow positive, A / LeftArrow negative, gamepad left stick x;
//   "Vertical"    W / UpArrow positive, S / DownArrow negative, gamepad left stick y (up positive).
//     Key smoothing: the keyboard value moves toward its target (-1, 0 or 1) at keyRise units per
//     second (default 3: full deflection in 1/3 s) and back toward 0 at keyFall units per second
//     (default 3); pressing the opposite direction snaps it to 0 first. The stick has a dead zone
//     (default 0.19) and is rescaled to reach 1 at full tilt. Of keyboard and stick the one with the
//     larger magnitude counts; then every virtual axis of the name is added and the sum is clamped
//     to [-1, 1]. GetAxisRaw uses the unsmoothed keyboard value.
//   "Mouse X", "Mouse Y"  the device mouse's movement this frame in pixels x mouseSensitivity
//     (default 0.1), plus virtual axes; not clamped. Touches never move these axes.
//   "Mouse ScrollWheel"   wheel notches this frame x wheelPerNotch (default 0.1), plus virtual axes.
//   "Gamepad Left X", "Gamepad Left Y", "Gamepad Right X", "Gamepad Right Y"  one stick axis (y
//     positive up) with the stick dead zone, plus virtual axes; "Gamepad Left Trigger",
//     "Gamepad Right Trigger" in [0, 1], plus virtual axes. Neither is clamped.
//   Any other name reads the sum of its virtual axes: 0 when none is registered.
//
// Mouse from touch (on by default): the primary touch (the first finger down while no other finger
// was down; it stays primary until it lifts) also moves the mouse position and holds mouse button
// 0. The runtime must then turn off SDL's own touch-to-mouse events and drop SDL mouse events whose
// device is the touch device, so a finger is never counted twice. The UI reads the device mouse and
// the touches separately (deviceMouse...), never the simulated mouse.
//
// Fingers (fingers()): the touches, then, while mouseAsFinger is on (default), the device mouse's
// left button as one more finger with id kMouseFinger (-1): Began in the frame it went down, Moved
// or Stationary while held (delta: the mouse's movement), Ended in the frame after it came up. Touch
// controls read these, so the mouse stands in for a finger on the desktop.
//
// Key codes "Mouse0".."Mouse2" read as the mouse buttons (GetMouseButton) and feed them (KeyDown).
//
// Pointer position: while the UI system holds pointers that are down, the one that drives the
// latest UI drag, or, with no drag, the latest one pressed (the UI reports it; injected UI events
// count too); otherwise the primary touch, or the first touch when the primary has lifted;
// otherwise the mouse position. It does not depend on the mouse-from-touch switch.
//
// Positions are pixels with x right and y up from the bottom-left corner: the runtime flips SDL's
// y and turns SDL's normalised finger positions into pixels.
//
// Cursor lock state and visibility are only stored here; the runtime applies them to the window.
// This file holds no SDL types and never writes to the debug log.
//
// Recording: `onFeed`, when set, hears every feed call as an InputEvent in the order of the calls
// (only the call made from outside: the moves and releases a feed call makes itself are not
// reported again); Feed(event) plays one back. Together they record and replay a run's input.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/EngineSystem.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, x right, y up
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Free 0, locked to the window centre 1, confined to the window 2.
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };
template <class E>
class EnumInfo;
// Its names for content files ("None", "Locked", "Confined"), in InputTypes.cpp.
void Describe(EnumInfo<CursorLockMode>& e);

// An on-screen control's contribution to a named axis. The control keeps the shared pointer and
// writes `value`; the axis stops counting once the last owner lets go of it.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float value = 0.0f;

private:
    std::string name_;
};

struct InputSettings {
    float keyRise = 3.0f;  // keyboard axis units per second toward a pressed direction
    float keyFall = 3.0f;  // keyboard axis units per second back toward 0
    float stickDeadZone = 0.19f;
    float mouseSensitivity = 0.1f;  // "Mouse X"/"Mouse Y" per pixel
    float wheelPerNotch = 0.1f;     // "Mouse ScrollWheel" per wheel notch
};

class Input final : public EngineSystem {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
    static constexpr int kMouseFinger = -1;  // finger id of the mouse in fingers()

    // The current engine's input system; with none added, one idle instance shared by the process
    // that nothing feeds (every read gives 0 or false).
    static Input& Current();

    InputSettings settings;
    bool mouseAsFinger = true;

    // ---- feed (runtime, tests, bots) ----
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // By name; false (and nothing fed) for a name outside the key-code table.
    bool KeyDown(std::string_view keyName);
    bool KeyUp(std::string_view keyName);
    void GamepadButtonDown(GamepadButton b) { KeyDown(GamepadButtonKey(b)); }
    void GamepadButtonUp(GamepadButton b) { KeyUp(GamepadButtonKey(b)); }
    // Stick y positive up: the runtime negates SDL's y. Values are clamped to [-1, 1].
    void SetGamepadAxis(GamepadAxis axis, float value);

    // Absolute mouse position in pixels (y up); the move since the last position adds to the delta.
    void MouseMoveTo(Vec2 position);
    // Relative motion (locked cursor): adds to the delta and moves the position.
    void MouseMoveBy(Vec2 delta);
    void MouseButtonDown(int button);  // 0-2; other buttons are ignored
    void MouseButtonUp(int button);
    void MouseWheel(float notches);  // positive away from the user

    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position);
    void TouchCancel(int fingerId);

    // Everything held is let go (window focus lost): keys and buttons read up at the next boundary,
    // touches read Cancelled, stick axes return to 0.
    void ReleaseAll();

    // ---- recording ----
    // Hears every feed call from outside, as an event; empty: nobody listens.
    std::function<void(const InputEvent&)> onFeed;
    // Feeds one event: the same as the feed call it stands for.
    void Feed(const InputEvent& event);

    // The frame boundary: publishes what was fed since the previous one, with the frame time used
    // by axis smoothing (seconds, unscaled so menus work while the game is paused).
    void NewFrame(float unscaledDeltaTime);
    // Engine hook: NewFrame once per engine frame (a second call in the same frame does nothing,
    // so the UI system may make sure input is current before reading it).
    void OnFrameBegin() override;

    // ---- keys and buttons ----
    bool GetKey(KeyCode key) const {
        const int m = MouseButtonOfKey(key);
        return m >= 0 ? GetMouseButton(m) : Bit(frameHeld_, key);
    }
    bool GetKeyDown(KeyCode key) const {
        const int m = MouseButtonOfKey(key);
        return m >= 0 ? GetMouseButtonDown(m) : Bit(frameDown_, key);
    }
    bool GetKeyUp(KeyCode key) const {
        const int m = MouseButtonOfKey(key);
        return m >= 0 ? GetMouseButtonUp(m) : Bit(frameUp_, key);
    }
    bool GetKey(std::string_view keyName) const { return GetKey(ParseKeyCode(keyName)); }
    bool GetKeyDown(std::string_view keyName) const { return GetKeyDown(ParseKeyCode(keyName)); }
    bool GetKeyUp(std::string_view keyName) const { return GetKeyUp(ParseKeyCode(keyName)); }
    bool anyKey() const;

    // Mouse buttons 0-2, including the touch-simulated button 0; other numbers read false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const;

    // The device mouse alone, without touch simulation (for the UI's pointer routing).
    Vec2 deviceMousePosition() const { return device_.position; }
    Vec2 deviceMouseDelta() const { return device_.frameDelta; }
    bool deviceMouseButton(int button) const;
    bool deviceMouseButtonDown(int button) const;
    bool deviceMouseButtonUp(int button) const;
    bool deviceMouseMoved() const { return device_.moved; }
    // This frame's release of mouse button 0 came from ReleaseAll (focus lost), not from the user.
    bool deviceMouseCancelled() const { return frameMouseCancel_; }

    float GetGamepadAxis(GamepadAxis axis) const;

    // ---- axes ----
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    // Registers a virtual axis that adds to `name` while the returned pointer is held.
    std::shared_ptr<VirtualAxis> RegisterVirtualAxis(std::string name);
    // Sum of the live virtual axes of that name.
    float VirtualAxisValue(std::string_view name) const;
    // "Gamepad Left X" and the other gamepad axis names above.
    static bool IsGamepadAxisName(std::string_view name);

    // ---- touches and pointer ----
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at `index` in platform order; an index outside [0, touchCount) gives an empty
    // touch (id -1, at the origin, Ended).
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // The touches and the mouse as a finger (see the top of this header).
    const std::vector<Touch>& fingers() const { return fingers_; }
    Vec2 pointerPosition() const;
    // Set by the UI system while a drag runs on a pointer; nullopt when none does.
    void SetDragPointerPosition(std::optional<Vec2> position) { dragPointer_ = position; }

    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void setSimulateMouseWithTouches(bool on);

    CursorLockMode cursorLockState() const { return lockState_; }
    void setCursorLockState(CursorLockMode mode) { lockState_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

private:
    using KeyBits = std::bitset<kKeyCodeCount>;

    // Reports a feed call to onFeed unless it is made by another feed call.
    class FeedScope {
    public:
        FeedScope(Input& input, const InputEvent& event);
        ~FeedScope() { --input_.feedDepth_; }
        FeedScope(const FeedScope&) = delete;
        FeedScope& operator=(const FeedScope&) = delete;

    private:
        Input& input_;
    };

    struct MouseState {
        Vec2 position;
        Vec2 pendingDelta;
        float pendingWheel = 0;
        bool pendingMoved = false;
        std::array<bool, kMouseButtons> held{}, downEv{}, upEv{};
        // published
        Vec2 frameDelta;
        float frameWheel = 0;
        bool moved = false;
        std::array<bool, kMouseButtons> frameHeld{}, frameDown{}, frameUp{};
        void Press(int b);
        void Release(int b);
        void Publish();
    };

    struct TouchTrack {
        int id = 0;
        Vec2 position;
        Vec2 lastFramePosition;
        bool beganPending = true;
        bool endPending = false;
        bool cancelled = false;
        bool endPublished = false;
    };

    static bool Bit(const KeyBits& bits, KeyCode key) {
        int i = static_cast<int>(key);
        return i > 0 && i < kKeyCodeCount && bits[static_cast<size_t>(i)];
    }
    TouchTrack* FindLiveTouch(int id);
    float KeyTarget(KeyCode pos1, KeyCode pos2, KeyCode neg1, KeyCode neg2) const;
    float Stick(GamepadAxis axis) const;
    static void Smooth(float& value, float target, float rise, float fall, float dt);
    void PublishFingers();

    KeyBits held_, downEv_, upEv_;
    KeyBits frameHeld_, frameDown_, frameUp_;

    MouseState device_;
    MouseState touchMouse_;
    bool touchMouseLast_ = false;  // the touch moved the (combined) mouse position last

    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};

    std::vector<TouchTrack> tracks_;
    std::vector<Touch> touches_;
    std::vector<Touch> fingers_;
    bool mouseFingerLive_ = false;
    int primaryTouch_ = -1;  // finger id, -1 when none
    std::optional<Vec2> dragPointer_;

    float horizontalKeys_ = 0, verticalKeys_ = 0;  // smoothed keyboard values
    std::vector<std::weak_ptr<VirtualAxis>> virtualAxes_;

    bool simulateMouse_ = true;
    bool mouseCancelPending_ = false;
    bool frameMouseCancel_ = false;
    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    uint64_t lastEngineFrame_ = UINT64_MAX;
    int feedDepth_ = 0;
};

}  // namespace eng
