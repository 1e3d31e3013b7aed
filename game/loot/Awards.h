// One award asset with an amount. Lists of these are an enemy's loot and a chest's content; lists hold
// the records by reference, and copying a record shares the award asset and owns its own count.
//
// A record must carry an award: content refuses one without, naming it. Code-built records without
// one are skipped by every list operation (never copied, summed or matched) and by the chest.
#pragma once

#include <memory>
#include <vector>

#include "game/loot/Award.h"

namespace eng {
template <class T>
class TypeInfo;
}

class Awards;
using AwardsList = std::vector<std::shared_ptr<Awards>>;

class Awards {
public:
    std::shared_ptr<const Award> award;
    int count = 0;

    Awards() = default;
    Awards(std::shared_ptr<const Award> _award, int _count) : award(std::move(_award)), count(_count) {}
    Awards(const Awards& v) = default;
    Awards& operator=(const Awards& v) = default;

    // count += truncate(count * multiplier), the product in single precision, truncated toward zero
    // (so 7 with 0.5 gives 10, 7 with -0.5 gives 4, and a multiplier below -1 flips the sign).
    void CalcMultiplier(float multiplier);
    // Same concrete award kind (the class, not the asset) and the same count.
    bool isEqually(const Awards& a2) const;
    // A new list: the entries of list1 then list2, collapsed to one entry per kind. The inputs and
    // their records are unchanged.
    static AwardsList SumListAwards(const AwardsList& list1, const AwardsList& list2);

    // The same concrete award kind; false when either record has no award.
    static bool SameKind(const Awards& a, const Awards& b);

    static void Describe(eng::TypeInfo<Awards>& t);
};
