// Removes its object (an effect or accessory under an enemy) once the owner's health has fallen below
// zero. The owner is the first HealthController on the object or above it, found on the first frame;
// without one nothing happens. The test is strict: an owner left at exactly 0 keeps the object.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class DestroyOnOwnerDeath final : public eng::Component {
public:
    DestroyOnOwnerDeath() = default;
    DestroyOnOwnerDeath(const DestroyOnOwnerDeath& other) : Component(other) {}

    static void Describe(eng::TypeInfo<DestroyOnOwnerDeath>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    eng::Handle<HealthController> HC;
};
