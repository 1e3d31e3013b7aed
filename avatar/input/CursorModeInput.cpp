/*
 * Runs a loop between enabling and disabling that writes the shared lock mode again at each
 * interval, so a change made elsewhere to the cursor state holds only until the next pass.
 */
#include "avatar/input/CursorModeInput.h"

#include "engine/reflect/TypeRegistry.h"

void CursorModeInput::Describe(eng::TypeInfo<CursorModeInput>& t) {
    t.Setting(
        "lockMode", [](const CursorModeInput&) { return lockMode; },
        [](CursorModeInput&, eng::CursorLockMode m) { lockMode = m; });
}

void CursorModeInput::OnEnable() {
    StopSequence(loop_);
    loop_ = StartSequence(Keep());
}

void CursorModeInput::OnDisable() {
    StopSequence(loop_);
}

eng::Sequence CursorModeInput::Keep() {
    for (;;) {
        co_await eng::Wait::Seconds(kRefreshInterval);
        eng::Input& in = eng::Input::Current();
        if (in.cursorLockState() == eng::CursorLockMode::Locked && lockMode == eng::CursorLockMode::Confined)
            in.setCursorLockState(eng::CursorLockMode::None);
        else
            in.setCursorLockState(lockMode);
        // Reads the state just set, not lockMode, so the cursor also shows during the free
        // interval before confinement.
        in.setCursorVisible(in.cursorLockState() != eng::CursorLockMode::Locked);
    }
}
