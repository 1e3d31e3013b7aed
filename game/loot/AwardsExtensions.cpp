/*
 * Builds and compares award lists. Entries are added as new records, so lists share assets but not
 * counts, and collapsing can sum into its own records without changing the input. Zeroing is the
 * exception that writes to the records it is given.
 */
#include "game/loot/AwardsExtensions.h"

#include <algorithm>

namespace {

bool Usable(const std::shared_ptr<Awards>& a) {
    return a && a->award;
}

// Every usable entry of `from` has an equal entry in `in`; an entry without an award has none.
bool EachHasPartner(const AwardsList& from, const AwardsList& in) {
    // An empty `from` passes, so two empty lists compare equal.
    return std::all_of(from.begin(), from.end(), [&](const std::shared_ptr<Awards>& a) {
        if (!Usable(a)) return false;
        return std::any_of(in.begin(), in.end(),
                           [&](const std::shared_ptr<Awards>& b) { return b && a->isEqually(*b); });
    });
}

}  // namespace

AwardsList& AwardsExtensions::Add_Awards(AwardsList& list, const Awards& add_item) {
    if (add_item.award) list.push_back(std::make_shared<Awards>(add_item));
    return list;
}

AwardsList& AwardsExtensions::AddRange_Awards(AwardsList& list, const AwardsList& list2) {
    // Copies first: `list` and `list2` may be the same list.
    AwardsList copies;
    copies.reserve(list2.size());
    for (const auto& a : list2)
        if (Usable(a)) copies.push_back(std::make_shared<Awards>(*a));
    // Inserting straight from list2 would read through invalidated iterators when both are one
    // list; with the copies, a list added to itself simply doubles.
    list.insert(list.end(), copies.begin(), copies.end());
    return list;
}

AwardsList AwardsExtensions::Collapse_Awards(const AwardsList& list) {
    AwardsList result;
    for (const auto& a : list) {
        if (!Usable(a)) continue;
        // `result` only ever receives usable records, so dereferencing its entries needs no check.
        // Coin 5, Diamond 2, Coin 3 becomes Coin 8, Diamond 2.
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const std::shared_ptr<Awards>& r) { return Awards::SameKind(*r, *a); });
        if (same != result.end())
            (*same)->count += a->count;
        else
            result.push_back(std::make_shared<Awards>(*a));
    }
    return result;
}

// Only empty slots are passed over: a record without an award is zeroed too, and any other list
// holding the same records sees the zeros.
AwardsList& AwardsExtensions::Zeroize_Awards(AwardsList& list) {
    for (const auto& a : list)
        if (a) a->count = 0;
    return list;
}

bool AwardsExtensions::isEqually_Awards(const AwardsList& list1, const AwardsList& list2) {
    if (list1.size() != list2.size()) return false;
    // Both directions are needed: each entry of {Coin 5, Coin 5} has a partner in {Coin 5, Diamond
    // 1}, but Diamond 1 has none the other way.
    return EachHasPartner(list1, list2) && EachHasPartner(list2, list1);
}
