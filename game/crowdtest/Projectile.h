// A crowd test round: removes its own object when it starts touching anything in the 2D world.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class Projectile final : public eng::Component {
public:
    Projectile() = default;
    Projectile(const Projectile&) = default;

    static void Describe(eng::TypeInfo<Projectile>&) {}

protected:
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};
