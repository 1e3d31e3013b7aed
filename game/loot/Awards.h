// One award asset with an amount. Lists of these are an enemy's loot and a chest's content; lists hold
// the records by reference, and copying a record shares the award asset and owns its own count.
#pragma once

#include <memory>
#include <vector>

#include "game/loot/Award.h"

namespace eng {
template <class T>
class TypeInfo;
}

class Awards {
public:
    std::shared_ptr<const Award> award;
    int count = 0;

    Awards() = default;
    Awards(std::shared_ptr<const Award> _award, int _count) : award(std::move(_award)), count(_count) {}
    Awards(const Awards& v) = default;

    static void Describe(eng::TypeInfo<Awards>& t);
};

using AwardsList = std::vector<std::shared_ptr<Awards>>;
