// An on-screen readout of the effect budget: bodies and ragdolls, blood pools, live enemies and loot
// on the ground. Optional; reads the scene's LevelQualitySettings every frame. With a Panel (the
// object holding the labels) F3 shows and hides it, beside the program's frame-time readout, and the
// labels are refreshed only while it is shown.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}

class BodeisBloodCounters final : public eng::Component {
public:
    eng::Handle<eng::Text> BodyCount;
    eng::Handle<eng::Text> BloodCount;
    eng::Handle<eng::Text> AliveCount;
    eng::Handle<eng::Text> LootCount;
    eng::Handle<eng::SceneObject> Panel;

    static void Describe(eng::TypeInfo<BodeisBloodCounters>& t);

protected:
    void OnUpdate() override;
};
