// Keeps the mouse cursor in the wanted lock mode for mouse play.
//
// While enabled, every 0.3 s of game time (the first time 0.3 s after it was enabled) it sets the
// cursor's lock state to `lockMode`, except that a locked cursor asked to be confined is first set
// free for one interval (locked -> free -> confined), and shows the cursor exactly when it is not
// locked. Disabling stops the loop; enabling again starts one new loop. `lockMode` is shared by
// every instance (default locked); a content file may set it. The input service only stores the
// state: the desktop runtime applies it to the window.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CursorModeInput final : public eng::Component {
public:
    static inline eng::CursorLockMode lockMode = eng::CursorLockMode::Locked;
    static constexpr float kRefreshInterval = 0.3f;

    static void Describe(eng::TypeInfo<CursorModeInput>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Sequence Keep();
    eng::SequenceHandle loop_;
};
