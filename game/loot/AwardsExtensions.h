// List operations on award records: copy in, merge by award kind, zero and compare. Stateless.
//
// Records are shared by reference in lists; an operation that adds an entry adds a new record (a copy
// sharing the award asset). Operations that return the list they were given allow chaining. Records
// without an award, and empty list slots, are skipped: never copied, summed or matched.
#pragma once

#include "game/loot/Awards.h"

class AwardsExtensions {
public:
    AwardsExtensions() = delete;

    // Appends a copy of add_item; never merges with an entry of the same kind.
    static AwardsList& Add_Awards(AwardsList& list, const Awards& add_item);
    // Appends a copy of every entry of list2, in order; no merging.
    static AwardsList& AddRange_Awards(AwardsList& list, const AwardsList& list2);
    // A new list with one entry per concrete award kind, in order of first appearance: a copy of the
    // kind's first record (keeping its asset) holding the sum of that kind's counts.
    static AwardsList Collapse_Awards(const AwardsList& list);
    // Sets every record's count to 0 in place.
    static AwardsList& Zeroize_Awards(AwardsList& list);
    // Same length, and every entry of each list has an equal entry (Awards::isEqually) in the other.
    // Partners are looked up independently, so one entry may stand for several.
    static bool isEqually_Awards(const AwardsList& list1, const AwardsList& list2);
};
