// The player's character: walks where the joystick points, faces its motion, takes contact damage
// from enemies and dies. The run manager and every weapon reach it through LevelManager::Instance.
#pragma once

#include "game/run/Character_Base.h"

namespace eng {
template <class T>
class TypeInfo;
}

class PlayerController : public Character_Base {
public:
    static void Describe(eng::TypeInfo<PlayerController>& t);
};
