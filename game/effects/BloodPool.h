// A blood pool left on the ground where a body bled. Each pool registers with the run manager on its
// first frame; the manager keeps only the newest ones and destroys the oldest.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class BloodPool : public eng::Component {
public:
    static void Describe(eng::TypeInfo<BloodPool>& t);

protected:
    void OnFirstFrame() override;
};
