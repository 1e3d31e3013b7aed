/*
 * Scales, compares and merges award records. The kind is the class of the shared asset, so two
 * different Coin assets match. Summing copies both inputs into a fresh list before collapsing it,
 * which leaves the callers' records untouched.
 */
#include "game/loot/Awards.h"

#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/reflect/TypeRegistry.h"
#include "game/loot/AwardsExtensions.h"

void Awards::Describe(eng::TypeInfo<Awards>& t) {
    t.Field("award", &Awards::award);
    t.Field("count", &Awards::count);
    t.Check([](const Awards& a) -> std::string {
        if (a.award) return {};
        return "an award record (count " + std::to_string(a.count) + ") names no award";
    });
}

void Awards::CalcMultiplier(float multiplier) {
    const float product = static_cast<float>(count) * multiplier;
    // Truncation toward zero; a product beyond int's range (or NaN) would be undefined to convert.
    if (!(std::fabs(product) < 2147483648.0f)) return;
    // The product is added to the count, not put in its place: 7 with -1.5 gives -10.5, truncated
    // to -10, leaving -3.
    count += static_cast<int>(product);
}

bool Awards::SameKind(const Awards& a, const Awards& b) {
    if (!a.award || !b.award) return false;
    // Award has virtual methods, so typeid of the pointed-to object yields its concrete class.
    return typeid(*a.award) == typeid(*b.award);
}

bool Awards::isEqually(const Awards& a2) const {
    return SameKind(*this, a2) && count == a2.count;
}

AwardsList Awards::SumListAwards(const AwardsList& list1, const AwardsList& list2) {
    AwardsList all;
    AwardsExtensions::AddRange_Awards(all, list1);
    AwardsExtensions::AddRange_Awards(all, list2);
    return AwardsExtensions::Collapse_Awards(all);
}
