/*
 * Tests the helpers that merge, append, zero and compare lists of award records, the multiplier on
 * a single record, and the loading of awards from JSON. A record pairs a shared award asset with a
 * count, and two records are of one kind when their awards have the same type, even if the assets
 * differ. The tests build short lists with A, run them through the helpers and mostly compare the
 * text that Show makes of the result.
 */
#include "game/loot/AwardsExtensions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLibrary.h"
#include "game/GameTypes.h"

namespace {

const auto coin = std::make_shared<Coin>();
const auto coin2 = std::make_shared<Coin>();  // another coin asset: the same kind
const auto diamond = std::make_shared<Diamond>();
const auto healing = std::make_shared<HealingAward>();

std::shared_ptr<Awards> A(std::shared_ptr<const Award> award, int count) {
    return std::make_shared<Awards>(std::move(award), count);
}

// "Coin 7, Diamond 3" (Coin2 for the second coin asset, "-" for a record without an award).
std::string Show(const AwardsList& list) {
    std::string s;
    for (const auto& a : list) {
        if (!s.empty()) s += ", ";
        const Award* w = a ? a->award.get() : nullptr;
        // coin2 is compared by address before the cast to Coin, which would match it as well.
        // Whatever fits no earlier branch is shown as Healing.
        s += w == nullptr                   ? "-"
             : w == coin2.get()             ? "Coin2"
             : dynamic_cast<const Coin*>(w) ? "Coin"
             : w == diamond.get()           ? "Diamond"
                                            : "Healing";
        s.append(1, ' ').append(std::to_string(a ? a->count : 0));
    }
    return s;
}

TEST(AwardsExtensions, SumAndCollapseMergeByKindInFirstOrderLeavingTheInputs) {
    struct Case {
        AwardsList l1, l2;
        std::string sum;
    };
    const Case cases[] = {
        {{A(coin, 3), A(diamond, 1)},
         {A(diamond, 2), A(coin, 4), A(healing, 5)},
         "Coin 7, Diamond 3, Healing 5"},
        {{A(coin, 3), A(coin2, 2)}, {}, "Coin 5"},  // the first asset stays
        {{A(coin2, 3)}, {A(coin, 2)}, "Coin2 5"},
        {{}, {}, ""},
        {{A(nullptr, 9), nullptr, A(coin, 1)},
         {A(nullptr, 2)},
         "Coin 1"},  // records without an award are skipped
    };
    for (const Case& c : cases) {
        // The inputs are captured as text first, so a merge that adds into an input record, such
        // as turning Coin 3 into Coin 7, shows up afterwards.
        const std::string before1 = Show(c.l1), before2 = Show(c.l2);
        AwardsList sum = Awards::SumListAwards(c.l1, c.l2);
        EXPECT_EQ(Show(sum), c.sum);
        EXPECT_EQ(Show(c.l1), before1);
        EXPECT_EQ(Show(c.l2), before2);
        // Sharing a record with the input would let a later change to the sum alter the source
        // list.
        for (const auto& r : sum)
            for (const auto& in : c.l1) EXPECT_NE(r.get(), in.get());  // new records
    }
    EXPECT_EQ(Show(AwardsExtensions::Collapse_Awards({})), "");
}

TEST(AwardsExtensions, AddCopiesWithoutMergingAndZeroizeKeepsEntries) {
    AwardsList list{A(coin, 3)};
    const Awards two(coin, 2);
    // Add_Awards appends to list and hands back the two entries, which AddRange_Awards then
    // appends to that same list, making four. Neither call merges equal kinds.
    AwardsExtensions::AddRange_Awards(AwardsExtensions::Add_Awards(list, two), list);
    EXPECT_EQ(Show(list), "Coin 3, Coin 2, Coin 3, Coin 2");
    list[1]->count = 8;
    EXPECT_EQ(two.count, 2);  // a copy, sharing the asset
    EXPECT_EQ(list[1]->award, two.award);
    // A record without an award is not appended, so the size stays at 4.
    AwardsExtensions::Add_Awards(list, Awards(nullptr, 4));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(Show(AwardsExtensions::Zeroize_Awards(list)), "Coin 0, Coin 0, Coin 0, Coin 0");
}

TEST(AwardsExtensions, ListsAreEqualWhenEveryEntryFindsAPartnerOfItsKindAndCount) {
    struct Case {
        AwardsList l1, l2;
        bool equal;
    };
    // Lengths must match, then each entry needs a partner, but a partner may serve more than once.
    // That is why Coin 5, Coin 5, Diamond 3 equals Coin 5, Diamond 3, Diamond 3, while one Coin 5
    // does not equal two.
    const Case cases[] = {
        {{}, {}, true},
        {{A(coin, 5)}, {A(coin, 5), A(coin, 5)}, false},
        {{A(coin, 5), A(coin, 5), A(diamond, 3)}, {A(coin, 5), A(diamond, 3), A(diamond, 3)}, true},
        {{A(coin, 5)}, {A(coin, 4)}, false},
        {{A(coin, 5)}, {A(coin2, 5)}, true},
        {{A(coin, 5)}, {A(diamond, 5)}, false},
        {{A(nullptr, 5)}, {A(nullptr, 5)}, false},  // a record without an award equals nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwardsExtensions::isEqually_Awards(c.l1, c.l2), c.equal)
            << Show(c.l1) << " / " << Show(c.l2);
        // Swapping the lists must give the same answer.
        EXPECT_EQ(AwardsExtensions::isEqually_Awards(c.l2, c.l1), c.equal);
    }
}

TEST(Awards, CalcMultiplierAddsTheTruncatedFraction) {
    struct Case {
        int count;
        float multiplier;
        int result;
    };
    // The product is truncated toward zero before it is added: 7 x 0.5 gives 3 and so 10, while 7
    // x -0.5 gives -3 and so 4. A multiplier below -1 takes the count under zero.
    const Case cases[] = {{7, 0.5f, 10}, {7, -0.5f, 4}, {1, 0.9f, 1}, {7, 0, 7}, {7, 1, 14}, {4, -1.5f, -2}};
    for (const Case& c : cases) {
        Awards a(coin, c.count);
        a.CalcMultiplier(c.multiplier);
        EXPECT_EQ(a.count, c.result) << c.count << " x " << c.multiplier;
    }
}

// Award kinds load from content as data assets; a record naming no award is refused, named.
TEST(Awards, ContentLoadsAwardKindsAndRefusesARecordWithoutAnAward) {
    // Registration comes first, since the JSON below names its types by string.
    RegisterGameTypes();
    eng::AssetLibrary lib;
    auto loaded = lib.ReadAsset(
        eng::Json::parse(R"({"kind": "asset", "type": "HealingAward", "fields": {"stackCount": 4}})"),
        *eng::TypeOf<Award>(), "awards/Heal.json");
    ASSERT_NE(loaded, nullptr) << lib.lastError().message;
    const auto* award = static_cast<const Award*>(loaded.get());
    EXPECT_NE(dynamic_cast<const HealingAward*>(award), nullptr);
    EXPECT_EQ(award->stackCount, 4);

    // A refused asset comes back as null, and the reason and the file are then read from
    // lastError.
    EXPECT_EQ(
        lib.ReadAsset(eng::Json::parse(R"({"kind": "asset", "type": "Awards", "fields": {"count": 3}})"),
                      *eng::TypeOf<Awards>(), "loot/Bad.json"),
        nullptr);
    EXPECT_EQ(lib.lastError().message, "an award record (count 3) names no award");
    EXPECT_EQ(lib.lastError().file, "loot/Bad.json");
}

}  // namespace
