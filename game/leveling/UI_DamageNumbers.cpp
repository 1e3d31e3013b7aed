/*
 * Shows floating damage numbers from a fixed pool of text labels. Enabling hooks a static function
 * into the health code's damage callback; a reported hit on the chosen team takes a slot, writes
 * the rounded amount and places it at once. The late update then ages live slots, moves and fades
 * them, and frees those past their lifetime. Showing and freeing stamp slots from one shared
 * counter, which lets the pool pick the oldest.
 */
#include "game/leveling/UI_DamageNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/run/HealthController.h"

void UI_DamageNumbers::Describe(eng::TypeInfo<UI_DamageNumbers>& t) {
    t.Field("prototype", &UI_DamageNumbers::prototype);
    t.Field("poolSize", &UI_DamageNumbers::poolSize, eng::Rule().Between(1, 4096));
    t.Field("team", &UI_DamageNumbers::team);
    t.Field("lifetime", &UI_DamageNumbers::lifetime, eng::Rule().AtLeast(0.05));
    t.Field("rise", &UI_DamageNumbers::rise);
    t.Field("headHeight", &UI_DamageNumbers::headHeight);
}

void UI_DamageNumbers::OnEnable() {
    listener_ = this;
    HealthController::DamageLanded = &UI_DamageNumbers::Heard;
}

void UI_DamageNumbers::OnDisable() {
    // Another instance enabled later has taken over the hook; leaving it alone keeps that one
    // working.
    if (listener_ != this) return;
    listener_ = nullptr;
    HealthController::DamageLanded = nullptr;
}

void UI_DamageNumbers::OnDestroyed() {
    OnDisable();
}

void UI_DamageNumbers::OnFirstFrame() {
    const eng::Text* proto = prototype.get();
    if (proto == nullptr || !slots_.empty()) return;
    slots_.reserve(static_cast<size_t>(poolSize));
    for (int i = 0; i < poolSize; ++i) {
        eng::SceneObject* copy = eng::Engine::Current().Instantiate(proto->object(), &transform());
        if (copy == nullptr) break;
        auto* label = copy->GetComponent<eng::Text>();
        if (label == nullptr) break;
        label->text.clear();
        label->text.reserve(16);  // room for any number: showing one never allocates
        copy->SetActive(true);
        slots_.push_back(Slot{label});
    }
}

int UI_DamageNumbers::showing() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
}

void UI_DamageNumbers::Heard(const HealthController& target, float amount) {
    UI_DamageNumbers* self = listener_;
    if (self == nullptr || !Enabled || target.team != self->team) return;
    self->Show(target.transform().position(), amount);
}

UI_DamageNumbers::Slot* UI_DamageNumbers::Take() {
    Slot* best = nullptr;
    for (Slot& s : slots_) {
        // Free labels first, the one that waited longest; with none free, the oldest number shown.
        if (best == nullptr || (best->live && !s.live) || (best->live == s.live && s.stamp < best->stamp))
            best = &s;
    }
    return best;
}

void UI_DamageNumbers::Show(const eng::Vec3& at, float amount) {
    Slot* s = Take();
    // Written as !(amount > 0) so that NaN is refused along with zero and negatives.
    if (s == nullptr || !(amount > 0)) return;
    // An amount of 0.3 rounds to 0 but shows as 1; the cap keeps the text to six digits, within
    // the buffer and the reserved 16.
    const float shown = std::min(std::max(std::round(amount), 1.0f), 999999.0f);
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(shown));
    if (n <= 0) return;
    s->label->text.assign(text, static_cast<size_t>(n));
    s->at = at;
    s->age = 0;
    s->live = true;
    s->stamp = ++clock_;
    Place(*s);
}

void UI_DamageNumbers::Place(Slot& s) {
    const float t = std::clamp(s.age / lifetime, 0.0f, 1.0f);
    // Fades slowly at first: alpha is 0.75 at half the lifetime and 0 at its end.
    s.label->color.a = 1 - t * t;
    const eng::Camera* cam = eng::Camera::main();
    if (cam == nullptr) return;
    const eng::Vec3 screen = cam->WorldToScreenPoint(s.at + eng::Vec3{0, headHeight + rise * t, 0});
    s.label->transform().setPosition(eng::Vec3{screen.x, screen.y, 0});
}

void UI_DamageNumbers::OnAfterUpdate() {
    // Scaled time, so numbers stop ageing while the time scale is 0.
    const float dt = eng::Time::deltaTime();
    for (Slot& s : slots_) {
        if (!s.live) continue;
        s.age += dt;
        if (s.age >= lifetime) {
            s.live = false;
            // Stamped again on release, so reuse order counts from when the label came free.
            s.stamp = ++clock_;
            s.label->text.clear();
            continue;
        }
        Place(s);
    }
}
