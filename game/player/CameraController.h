// The camera that follows the player. It writes itself into the run manager on its first frame;
// the player switches it off at death.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class CameraController : public eng::Component {
public:
    static void Describe(eng::TypeInfo<CameraController>& t);
};
