// A health fill bound to any character: every frame the image's fill amount is the character's
// health fraction.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class UI_CharHealth final : public eng::Component {
public:
    eng::Handle<HealthController> Health;
    eng::Handle<eng::Image> Img;

    static void Describe(eng::TypeInfo<UI_CharHealth>& t);

protected:
    void OnUpdate() override;
};
