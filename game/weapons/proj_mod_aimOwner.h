// A projectile modifier that keeps its object facing along the level line from its projectile's
// owner (fromOwner) or toward it (homing back when a straight mover sits beside it), every frame. The
// projectile is the GenericProjectile on its own object or the nearest ancestor that has one, found on
// the first frame. Without a projectile or with its owner gone it does nothing. It sets only the
// orientation (world up as the up hint).
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/weapons/GenericProjectile.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class proj_mod_aimOwner final : public eng::Component {
public:
    bool fromOwner = false;
    eng::Handle<GenericProjectile> GP;

    proj_mod_aimOwner() = default;
    proj_mod_aimOwner(const proj_mod_aimOwner&) = default;

    static void Describe(eng::TypeInfo<proj_mod_aimOwner>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
