// Caps the application's frame rate: at creation the target frame rate becomes MaxFPS (the desktop
// runtime waits out the rest of each frame; 0 or below means no cap).
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ApplicationFramerateController final : public eng::Component {
public:
    int MaxFPS = 30;

    static void Describe(eng::TypeInfo<ApplicationFramerateController>& t);

protected:
    void OnCreate() override;
};
