// A data asset naming the hurt and death animation variants a character has: "DamageNumber" is drawn
// from [MinDamageNumber, MaxDamageNumber] and "DeathNumber" from [MinDeathNumber, MaxDeathNumber],
// both ends included, before the hurt and death triggers fire.
#pragma once

namespace eng {
template <class T>
class TypeInfo;
}

struct AnimatorData {
    int MinDamageNumber = 0;
    int MaxDamageNumber = 0;
    int MinDeathNumber = 0;
    int MaxDeathNumber = 0;

    // Uniform draws over the inclusive ranges (integer draws exclude their upper bound, hence + 1).
    int RandomDamageNumber() const;
    int RandomDeathNumber() const;

    static void Describe(eng::TypeInfo<AnimatorData>& t);
};

namespace eng {
template <class T>
class TypeInfo;
}
