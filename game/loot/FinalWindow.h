// The end-of-run summary. The HUD writes the run time into timerText and activates the window's
// object when the run ends.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class FinalWindow : public eng::Component {
public:
    eng::Handle<eng::Text> timerText;

    static void Describe(eng::TypeInfo<FinalWindow>& t);
};
