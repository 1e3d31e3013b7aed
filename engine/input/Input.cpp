/*
 * Collects input fed between frames and publishes it once per frame, so game code reads steady
 * key, button and touch states. Feed calls change the live state and set pending edge flags;
 * NewFrame copies both into the frame fields that the key, button and touch reads use, then clears
 * the flags. The device mouse and the touch-simulated mouse are separate MouseState records,
 * merged in the GetMouseButton family. NewFrame publishes before it smooths the keyboard axes,
 * because key targets come from the published bits. GetAxis then combines keys, stick, mouse and
 * virtual axes by name.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace eng {

// The fallback is built on first need, so callers get a valid reference both without an engine and
// with an engine that lacks this system.
Input& Input::Current() {
    if (Engine* e = Engine::CurrentOrNull())
        if (Input* in = e->GetSystem<Input>()) return *in;
    static Input idle;
    return idle;
}

// ---- keys ----

Input::FeedScope::FeedScope(Input& input, const InputEvent& event) : input_(input) {
    // The depth counter lets only the outermost call report: TouchUp calls TouchMove at depth 1,
    // which stays silent. The count rises before onFeed runs, so feed calls made by the listener
    // itself are not reported either. Calls open their scope before checking arguments, so ignored
    // input such as auto-repeat is still heard.
    if (input_.feedDepth_++ == 0 && input_.onFeed) input_.onFeed(event);
}

// Opens no FeedScope of its own: the call it dispatches to does that, so a played-back event
// reaches onFeed exactly once.
void Input::Feed(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            KeyDown(static_cast<KeyCode>(e.code));
            break;
        case K::KeyUp:
            KeyUp(static_cast<KeyCode>(e.code));
            break;
        case K::GamepadAxis:
            SetGamepadAxis(static_cast<GamepadAxis>(e.code), e.value);
            break;
        case K::MouseMoveTo:
            MouseMoveTo(e.position);
            break;
        case K::MouseMoveBy:
            MouseMoveBy(e.position);
            break;
        case K::MouseButtonDown:
            MouseButtonDown(e.code);
            break;
        case K::MouseButtonUp:
            MouseButtonUp(e.code);
            break;
        case K::MouseWheel:
            MouseWheel(e.value);
            break;
        case K::TouchDown:
            TouchDown(e.code, e.position);
            break;
        case K::TouchMove:
            TouchMove(e.code, e.position);
            break;
        case K::TouchUp:
            TouchUp(e.code, e.position);
            break;
        case K::TouchCancel:
            TouchCancel(e.code);
            break;
        case K::ReleaseAll:
            ReleaseAll();
            break;
    }
}

void Input::KeyDown(KeyCode key) {
    FeedScope feed(*this, {InputEvent::Kind::KeyDown, static_cast<int>(key)});
    // Mouse key codes are stored as button state, not in the key bits, so both ways of pressing a
    // button share one state.
    if (int m = MouseButtonOfKey(key); m >= 0) {
        MouseButtonDown(m);
        return;
    }
    int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCodeCount) return;
    auto bit = static_cast<size_t>(i);
    if (held_[bit]) return;  // auto-repeat
    held_[bit] = true;
    // KeyUp leaves this flag alone. A tap that ends before the boundary has held_ false but
    // downEv_ true, and NewFrame still shows it as held for one frame.
    downEv_[bit] = true;
}

void Input::KeyUp(KeyCode key) {
    FeedScope feed(*this, {InputEvent::Kind::KeyUp, static_cast<int>(key)});
    if (int m = MouseButtonOfKey(key); m >= 0) {
        MouseButtonUp(m);
        return;
    }
    int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCodeCount) return;
    auto bit = static_cast<size_t>(i);
    // A release without a recorded press makes no up edge. For example, when the real key-up
    // arrives after ReleaseAll has already let the key go, it is dropped.
    if (!held_[bit]) return;
    held_[bit] = false;
    upEv_[bit] = true;
}

bool Input::KeyDown(std::string_view keyName) {
    KeyCode k = ParseKeyCode(keyName);
    if (k == KeyCode::None) return false;
    KeyDown(k);
    return true;
}

bool Input::KeyUp(std::string_view keyName) {
    KeyCode k = ParseKeyCode(keyName);
    if (k == KeyCode::None) return false;
    KeyUp(k);
    return true;
}

bool Input::anyKey() const {
    return frameHeld_.any();
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    FeedScope feed(*this, {InputEvent::Kind::GamepadAxis, static_cast<int>(axis), {}, value});
    auto i = static_cast<size_t>(axis);
    // A negative axis number becomes a huge size_t and fails the same range check. NaN is refused
    // here because a clamp cannot be relied on to remove it.
    if (i >= axes_.size() || std::isnan(value)) return;
    axes_[i] = Clamp(value, -1.0f, 1.0f);
}

float Input::GetGamepadAxis(GamepadAxis axis) const {
    auto i = static_cast<size_t>(axis);
    return i < axes_.size() ? axes_[i] : 0.0f;
}

// ---- mouse ----

void Input::MouseState::Press(int b) {
    // The index is not checked here; callers pass 0 to kMouseButtons - 1.
    auto i = static_cast<size_t>(b);
    if (held[i]) return;
    held[i] = true;
    downEv[i] = true;
}

void Input::MouseState::Release(int b) {
    auto i = static_cast<size_t>(b);
    if (!held[i]) return;
    held[i] = false;
    upEv[i] = true;
}

void Input::MouseState::Publish() {
    frameDelta = pendingDelta;
    frameWheel = pendingWheel;
    moved = pendingMoved;
    pendingDelta = {};
    pendingWheel = 0;
    pendingMoved = false;
    for (size_t i = 0; i < held.size(); ++i) {
        // A button pressed and released since the last boundary has held false, and its down flag
        // keeps it readable as held for this frame. The flag must therefore be read before the
        // reset at the end of the loop.
        frameHeld[i] = held[i] || downEv[i];
        frameDown[i] = downEv[i];
        frameUp[i] = upEv[i];
        downEv[i] = upEv[i] = false;
    }
}

void Input::MouseMoveTo(Vec2 position) {
    FeedScope feed(*this, {InputEvent::Kind::MouseMoveTo, 0, position});
    // Moves add up until the boundary: from x 100 to 130 and then to 120 gives +30 and -10, so a
    // frame delta of 20.
    device_.pendingDelta += position - device_.position;
    // Tracked apart from the delta, since a move out and back sums to zero and yet the mouse did
    // move.
    device_.pendingMoved = device_.pendingMoved || position != device_.position;
    device_.position = position;
    // Hands the combined mouse position back to the device, until the primary touch next moves it.
    touchMouseLast_ = false;
}

void Input::MouseMoveBy(Vec2 delta) {
    FeedScope feed(*this, {InputEvent::Kind::MouseMoveBy, 0, delta});
    device_.pendingDelta += delta;
    device_.pendingMoved = device_.pendingMoved || delta != Vec2{};
    device_.position += delta;
    touchMouseLast_ = false;
}

void Input::MouseButtonDown(int button) {
    FeedScope feed(*this, {InputEvent::Kind::MouseButtonDown, button});
    if (button >= 0 && button < kMouseButtons) device_.Press(button);
}

void Input::MouseButtonUp(int button) {
    FeedScope feed(*this, {InputEvent::Kind::MouseButtonUp, button});
    if (button >= 0 && button < kMouseButtons) device_.Release(button);
}

void Input::MouseWheel(float notches) {
    FeedScope feed(*this, {InputEvent::Kind::MouseWheel, 0, {}, notches});
    // A single NaN would turn the whole frame's wheel sum into NaN.
    if (!std::isnan(notches)) device_.pendingWheel += notches;
}

bool Input::GetMouseButton(int button) const {
    if (button < 0 || button >= kMouseButtons) return false;
    auto i = static_cast<size_t>(button);
    return device_.frameHeld[i] || touchMouse_.frameHeld[i];
}

bool Input::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= kMouseButtons) return false;
    auto i = static_cast<size_t>(button);
    return device_.frameDown[i] || touchMouse_.frameDown[i];
}

bool Input::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= kMouseButtons) return false;
    auto i = static_cast<size_t>(button);
    return device_.frameUp[i] || touchMouse_.frameUp[i];
}

bool Input::deviceMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && device_.frameHeld[static_cast<size_t>(button)];
}
bool Input::deviceMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && device_.frameDown[static_cast<size_t>(button)];
}
bool Input::deviceMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && device_.frameUp[static_cast<size_t>(button)];
}

Vec2 Input::mousePosition() const {
    // Whichever source moved last wins; the two positions are never blended.
    return touchMouseLast_ ? touchMouse_.position : device_.position;
}

void Input::setSimulateMouseWithTouches(bool on) {
    if (simulateMouse_ == on) return;
    simulateMouse_ = on;
    // Turning it off lets go of a simulated press at once, so button 0 does not stay stuck.
    if (!on) touchMouse_.Release(0);
}

// ---- touches ----

Input::TouchTrack* Input::FindLiveTouch(int id) {
    // Skips ending tracks, so a finger id reused before the boundary gets a new track while the
    // old one still reports its end. The pointer is valid only until tracks_ grows or is pruned.
    for (auto& t : tracks_)
        if (t.id == id && !t.endPending) return &t;
    return nullptr;
}

void Input::TouchDown(int fingerId, Vec2 position) {
    FeedScope feed(*this, {InputEvent::Kind::TouchDown, fingerId, position});
    if (FindLiveTouch(fingerId)) {  // a repeated down is a move
        TouchMove(fingerId, position);
        return;
    }
    // Must be worked out before the new track is added, or the new finger would count as another
    // one and no touch would become primary.
    bool othersDown =
        std::any_of(tracks_.begin(), tracks_.end(), [](const TouchTrack& t) { return !t.endPending; });
    TouchTrack t;
    t.id = fingerId;
    t.position = t.lastFramePosition = position;
    tracks_.push_back(t);
    if (!othersDown) {
        primaryTouch_ = fingerId;
        if (simulateMouse_) {
            // The jump from the last simulated position goes into the touch mouse's own delta,
            // which the "Mouse X" and "Mouse Y" axes do not read.
            touchMouse_.pendingDelta += position - touchMouse_.position;
            touchMouse_.position = position;
            touchMouse_.Press(0);
            touchMouseLast_ = true;
        }
    }
}

void Input::TouchMove(int fingerId, Vec2 position) {
    FeedScope feed(*this, {InputEvent::Kind::TouchMove, fingerId, position});
    TouchTrack* t = FindLiveTouch(fingerId);
    if (!t) return;
    t->position = position;
    if (fingerId == primaryTouch_ && simulateMouse_) {
        touchMouse_.pendingDelta += position - touchMouse_.position;
        touchMouse_.position = position;
        touchMouseLast_ = true;
    }
}

void Input::TouchUp(int fingerId, Vec2 position) {
    FeedScope feed(*this, {InputEvent::Kind::TouchUp, fingerId, position});
    TouchTrack* t = FindLiveTouch(fingerId);
    if (!t) return;
    // Applies the final position first: once endPending is set, TouchMove would no longer find the
    // track, and once primaryTouch_ is cleared the simulated mouse would not follow.
    TouchMove(fingerId, position);
    t->endPending = true;
    if (fingerId == primaryTouch_) {
        primaryTouch_ = -1;
        if (simulateMouse_) touchMouse_.Release(0);
    }
}

void Input::TouchCancel(int fingerId) {
    FeedScope feed(*this, {InputEvent::Kind::TouchCancel, fingerId});
    TouchTrack* t = FindLiveTouch(fingerId);
    if (!t) return;
    t->endPending = true;
    t->cancelled = true;
    if (fingerId == primaryTouch_) {
        primaryTouch_ = -1;
        // Needs no check of simulateMouse_, since Release does nothing when the button is not
        // held.
        touchMouse_.Release(0);
    }
}

void Input::ReleaseAll() {
    FeedScope feed(*this, {InputEvent::Kind::ReleaseAll});
    // A press the platform took away (focus lost) is cancelled for the UI, never a click.
    if (device_.held[0] || device_.downEv[0]) mouseCancelPending_ = true;
    // Goes through KeyUp so that held keys get their up edge; keys that are not held are skipped
    // there. This runs after the cancel test above, because releasing the mouse key codes clears
    // device_.held.
    for (int i = 1; i < kKeyCodeCount; ++i) KeyUp(static_cast<KeyCode>(i));
    for (int b = 0; b < kMouseButtons; ++b) {
        device_.Release(b);
        touchMouse_.Release(b);
    }
    std::vector<int> live;
    for (const auto& t : tracks_)
        if (!t.endPending) live.push_back(t.id);
    // TouchCancel also clears the primary touch and its simulated button, which setting the track
    // flags alone would not do.
    for (int id : live) TouchCancel(id);
    axes_.fill(0.0f);
}

const Touch& Input::GetTouch(int index) const {
    static const Touch none{-1, {}, {}, TouchPhase::Ended};
    // The returned reference points into touches_, which NewFrame rebuilds, so callers must not
    // keep it across frames.
    if (index < 0 || index >= touchCount()) return none;
    return touches_[static_cast<size_t>(index)];
}

Vec2 Input::pointerPosition() const {
    if (dragPointer_) return *dragPointer_;
    if (!touches_.empty()) {
        for (const Touch& t : touches_)
            if (t.fingerId == primaryTouch_) return t.position;
        // primaryTouch_ is cleared as soon as that finger lifts, while its Ended entry is still
        // listed. With no other finger, the pointer therefore stays at the lift position for that
        // frame.
        return touches_.front().position;
    }
    return mousePosition();
}

// ---- frame boundary ----

void Input::OnFrameBegin() {
    uint64_t frame = Time::frameCount();
    // lastEngineFrame_ starts at UINT64_MAX, so frame 0 is not mistaken for one already handled.
    if (frame == lastEngineFrame_) return;
    lastEngineFrame_ = frame;
    NewFrame(Time::unscaledDeltaTime());
}

void Input::Smooth(float& value, float target, float rise, float fall, float dt) {
    // Negative rates would push the value away from its target.
    rise = rise > 0.0f ? rise : 0.0f;
    fall = fall > 0.0f ? fall : 0.0f;
    if (target != 0.0f) {
        // With value -0.5, target 1, rise 3 and dt 0.1, the value goes to 0 and then to 0.3 in the
        // same call.
        if (value != 0.0f && Sign(value) != Sign(target)) value = 0.0f;  // reversal snaps through 0
        value = MoveTowards(value, target, rise * dt);
    } else {
        value = MoveTowards(value, 0.0f, fall * dt);
    }
}

void Input::NewFrame(float unscaledDeltaTime) {
    // A negative, NaN or infinite frame time becomes 0: input is still published, but the smoothed
    // axes hold their value apart from a reversal's snap to 0.
    float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;

    frameHeld_ = held_ | downEv_;
    frameDown_ = downEv_;
    frameUp_ = upEv_;
    downEv_.reset();
    upEv_.reset();

    device_.Publish();
    touchMouse_.Publish();
    frameMouseCancel_ = mouseCancelPending_;
    mouseCancelPending_ = false;

    // Touches: drop the ones whose end was shown last frame, then publish the rest.
    std::erase_if(tracks_, [](const TouchTrack& t) { return t.endPublished; });
    touches_.clear();
    for (auto& t : tracks_) {
        Touch out;
        out.fingerId = t.id;
        out.position = t.position;
        // Began is tested before the end, so a touch that went down and up between two boundaries
        // shows Began now and its end next frame.
        if (t.beganPending) {
            out.phase = TouchPhase::Began;
            t.beganPending = false;
        } else if (t.endPending) {
            out.phase = t.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            out.deltaPosition = t.position - t.lastFramePosition;
            t.endPublished = true;
        } else {
            out.deltaPosition = t.position - t.lastFramePosition;
            out.phase = out.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // Updated in the Began frame too, so the next delta counts only movement made after the
        // position already shown.
        t.lastFramePosition = t.position;
        touches_.push_back(out);
    }

    PublishFingers();

    Smooth(horizontalKeys_, KeyTarget(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow),
           settings.keyRise, settings.keyFall, dt);
    Smooth(verticalKeys_, KeyTarget(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow),
           settings.keyRise, settings.keyFall, dt);

    std::erase_if(virtualAxes_, [](const std::weak_ptr<VirtualAxis>& w) { return w.expired(); });
}

void Input::PublishFingers() {
    fingers_ = touches_;
    if (!mouseAsFinger) {
        mouseFingerLive_ = false;
        return;
    }
    Touch mouse;
    mouse.fingerId = kMouseFinger;
    mouse.position = device_.position;
    if (device_.frameDown[0]) {
        mouse.phase = TouchPhase::Began;
        mouseFingerLive_ = true;
    } else if (mouseFingerLive_ && device_.frameHeld[0]) {
        mouse.deltaPosition = device_.frameDelta;
        mouse.phase = device_.frameDelta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    } else if (mouseFingerLive_) {
        mouse.deltaPosition = device_.frameDelta;
        mouse.phase = frameMouseCancel_ ? TouchPhase::Cancelled : TouchPhase::Ended;
        mouseFingerLive_ = false;
    } else {
        return;
    }
    fingers_.push_back(mouse);
}

// Opposite keys held together cancel to 0, and two keys for the same direction still count as 1.
float Input::KeyTarget(KeyCode pos1, KeyCode pos2, KeyCode neg1, KeyCode neg2) const {
    float v = 0.0f;
    if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
    if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
    return v;
}

float Input::Stick(GamepadAxis axis) const {
    float v = GetGamepadAxis(axis);
    // Capping the dead zone at 0.99 keeps the divisor below from reaching zero.
    float dz = Clamp(settings.stickDeadZone, 0.0f, 0.99f);
    float m = std::fabs(v);
    if (m <= dz) return 0.0f;
    // Rescaling makes the output start at 0 at the edge of the dead zone instead of jumping. With
    // a zone of 0.19, a reading of 0.595 gives 0.405 / 0.81 = 0.5.
    return Sign(v) * std::fmin(1.0f, (m - dz) / (1.0f - dz));
}

// ---- axes ----

std::shared_ptr<VirtualAxis> Input::RegisterVirtualAxis(std::string name) {
    std::erase_if(virtualAxes_, [](const std::weak_ptr<VirtualAxis>& w) { return w.expired(); });
    auto axis = std::make_shared<VirtualAxis>(std::move(name));
    // Only a weak pointer is kept, so an axis whose returned pointer is discarded expires at once.
    // Several axes may share a name; their values add up.
    virtualAxes_.push_back(axis);
    return axis;
}

float Input::VirtualAxisValue(std::string_view name) const {
    // Expired axes and non-finite values are left out, so one control's NaN cannot spoil the sum.
    float sum = 0.0f;
    for (const auto& w : virtualAxes_)
        if (auto a = w.lock(); a && a->name() == name && std::isfinite(a->value)) sum += a->value;
    return sum;
}

namespace {
// Compares magnitudes but returns the signed value: 0.4 and -0.7 give -0.7. A tie goes to the
// first argument, which is the keyboard in the callers below.
float Larger(float a, float b) {
    return std::fabs(a) >= std::fabs(b) ? a : b;
}
}  // namespace

float Input::GetAxis(std::string_view name) const {
    if (name == "Horizontal")
        return Clamp(Larger(horizontalKeys_, Stick(GamepadAxis::LeftX)) + VirtualAxisValue(name), -1.0f,
                     1.0f);
    if (name == "Vertical")
        return Clamp(Larger(verticalKeys_, Stick(GamepadAxis::LeftY)) + VirtualAxisValue(name), -1.0f, 1.0f);
    // Uses the delta already summed for the frame, so it must not be multiplied by the frame time
    // again.
    if (name == "Mouse X") return device_.frameDelta.x * settings.mouseSensitivity + VirtualAxisValue(name);
    if (name == "Mouse Y") return device_.frameDelta.y * settings.mouseSensitivity + VirtualAxisValue(name);
    if (name == "Mouse ScrollWheel")
        return device_.frameWheel * settings.wheelPerNotch + VirtualAxisValue(name);
    if (name == "Gamepad Left X") return Stick(GamepadAxis::LeftX) + VirtualAxisValue(name);
    if (name == "Gamepad Left Y") return Stick(GamepadAxis::LeftY) + VirtualAxisValue(name);
    if (name == "Gamepad Right X") return Stick(GamepadAxis::RightX) + VirtualAxisValue(name);
    if (name == "Gamepad Right Y") return Stick(GamepadAxis::RightY) + VirtualAxisValue(name);
    if (name == "Gamepad Left Trigger")
        return GetGamepadAxis(GamepadAxis::LeftTrigger) + VirtualAxisValue(name);
    if (name == "Gamepad Right Trigger")
        return GetGamepadAxis(GamepadAxis::RightTrigger) + VirtualAxisValue(name);
    return VirtualAxisValue(name);
}

bool Input::IsGamepadAxisName(std::string_view name) {
    return name == "Gamepad Left X" || name == "Gamepad Left Y" || name == "Gamepad Right X" ||
           name == "Gamepad Right Y" || name == "Gamepad Left Trigger" || name == "Gamepad Right Trigger";
}

float Input::GetAxisRaw(std::string_view name) const {
    if (name == "Horizontal") {
        float keys = KeyTarget(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
        return Clamp(Larger(keys, Stick(GamepadAxis::LeftX)) + VirtualAxisValue(name), -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        float keys = KeyTarget(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
        return Clamp(Larger(keys, Stick(GamepadAxis::LeftY)) + VirtualAxisValue(name), -1.0f, 1.0f);
    }
    // The other axes have no smoothing, so their raw value is the same as GetAxis.
    return GetAxis(name);
}

}  // namespace eng
