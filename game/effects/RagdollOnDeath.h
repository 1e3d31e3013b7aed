// The ragdoll budget's shared counters: how many ragdolls may lie at once and how many do now. The
// effect budget sets and clears them when a scene starts; the death ragdolls read and count them.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class RagdollOnDeath : public eng::Component {
public:
    static inline int TotalPosibleRagdolls = 10;
    static inline int CurrentRagdolls = 0;

    static void Describe(eng::TypeInfo<RagdollOnDeath>& t);
};
