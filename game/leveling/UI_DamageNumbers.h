// Floating damage numbers over hurt enemies, drawn from a fixed pool of labels.
//
// On its first frame the component makes `poolSize` copies of the `prototype` label (an inactive
// child of the HUD) under its own object; that is the pool, and it never grows. Every damage that
// lands on a carrier of `team` (the enemies) takes the free label that has waited longest, or, with
// every label in use, the oldest number shown; it shows the amount rounded (at least 1) over the
// carrier's head, rises `rise` world units and fades out over `lifetime` seconds of scaled time, and
// goes back to the pool. Numbers are written into the labels' own storage, so a hit allocates nothing.
// While `Enabled` is false (the player's setting) no number is shown. Only one instance listens at a
// time: the latest to be enabled.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class HealthController;

class UI_DamageNumbers final : public eng::Component {
public:
    static inline bool Enabled = true;  // the "damage numbers" setting

    eng::Handle<eng::Text> prototype;
    int poolSize = 64;
    int team = 1;
    float lifetime = 0.8f;
    float rise = 1.4f;
    float headHeight = 2.2f;

    // Shows `amount` over `at` (world); what a landed hit calls.
    void Show(const eng::Vec3& at, float amount);
    int pooled() const { return static_cast<int>(slots_.size()); }
    int showing() const;

    static void Describe(eng::TypeInfo<UI_DamageNumbers>& t);

protected:
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;
    void OnAfterUpdate() override;

private:
    struct Slot {
        eng::Text* label = nullptr;
        eng::Vec3 at;
        float age = 0;
        bool live = false;
        unsigned long long stamp = 0;  // when it was last taken or freed
    };
    static void Heard(const HealthController& target, float amount);
    Slot* Take();
    void Place(Slot& s);

    static inline UI_DamageNumbers* listener_ = nullptr;
    std::vector<Slot> slots_;
    unsigned long long clock_ = 0;
};
