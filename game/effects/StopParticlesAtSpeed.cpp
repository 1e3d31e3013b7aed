/*
 * Ties an emission switch to a vehicle's moving modifier: the first frame keeps a pointer to the
 * switch, and each update compares the modifier with the threshold and sets it.
 */
#include "game/effects/StopParticlesAtSpeed.h"

#include "engine/reflect/TypeRegistry.h"

void StopParticlesAtSpeed::OnFirstFrame() {
    // Points into the particle system itself, so OnUpdate tests the System handle before writing
    // through it.
    if (eng::ParticleSystem* p = System.get()) emission = &p->emission;
}

void StopParticlesAtSpeed::OnUpdate() {
    const CarMoveController* vehicle = car.get();
    if (vehicle == nullptr || System.get() == nullptr || emission == nullptr) return;
    if (vehicle->currentMovingModifier < StopAtLow) {
        if (!stopped) {
            emission->enabled = false;
            stopped = true;
        }
    } else {
        emission->enabled = true;
        stopped = false;
    }
}

void StopParticlesAtSpeed::Describe(eng::TypeInfo<StopParticlesAtSpeed>& t) {
    t.Field("StopAtLow", &StopParticlesAtSpeed::StopAtLow);
    t.Field("System", &StopParticlesAtSpeed::System);
    t.Field("car", &StopParticlesAtSpeed::car);
}
