// Surface properties of a collider: a name, friction and bounciness (designer data).
//
// Shared materials are plain values handed around by shared pointer; a collider that is asked for
// its own material gets a private copy named "<name> (Instance)".
#pragma once

#include <string>

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

struct PhysicsMaterial {
    static void Describe(TypeInfo<PhysicsMaterial>& t);
    std::string name = "Default";
    float friction = 0.6f;    // Coulomb friction coefficient, 0 = ice
    float bounciness = 0.0f;  // restitution, 0 = no bounce, 1 = elastic
};

}  // namespace eng
