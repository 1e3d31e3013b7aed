// Plain records to JSON text and back through the registry.
#include <gtest/gtest.h>

#include "engine/reflect/RecordJson.h"

namespace eng {
namespace {

// Shaped like the persistent player record.
struct StoredPlayer {
    std::string key;
    int coins = 0;
    int enemiesKilled = 0;
    std::vector<std::string> achievmentsList;
    static void Describe(TypeInfo<StoredPlayer>& t) {
        t.Field("key", &StoredPlayer::key);
        t.Field("coins", &StoredPlayer::coins);
        t.Field("enemiesKilled", &StoredPlayer::enemiesKilled);
        t.Field("achievmentsList", &StoredPlayer::achievmentsList);
    }
};

struct Tuning {
    float speed = 1.5f;
    std::array<int, 2> range{1, 3};
    Color tint = Color::red();
    StoredPlayer nested;
    Handle<SceneObject> target;
    static void Describe(TypeInfo<Tuning>& t) {
        t.Field("speed", &Tuning::speed);
        t.Field("range", &Tuning::range);
        t.Field("tint", &Tuning::tint);
        t.Field("nested", &Tuning::nested);
        t.Field("target", &Tuning::target);
    }
};

TEST(RecordJson, WritesFieldsInDeclarationOrderWithIntegersAndArrays) {
    StoredPlayer p;
    p.key = "PlayerData";
    EXPECT_EQ(RecordJson::Write(p),
              R"({"key":"PlayerData","coins":0,"enemiesKilled":0,"achievmentsList":[]})");
    p.coins = 12;
    p.achievmentsList = {"first", "второй"};
    auto back = RecordJson::Parse<StoredPlayer>(RecordJson::Write(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, "PlayerData");
    EXPECT_EQ(back->coins, 12);
    EXPECT_EQ(back->achievmentsList, p.achievmentsList);
}

TEST(RecordJson, NestedRecordsArraysAndFloatsRoundTrip) {
    Tuning t;
    t.speed = 0.1f;
    t.range = {4, 9};
    t.nested.coins = 3;
    std::string text = RecordJson::Write(t);
    EXPECT_EQ(text, R"({"speed":0.1,"range":[4,9],"tint":[1.0,0.0,0.0,1.0],"nested":{"key":"","coins":3,)"
                    R"("enemiesKilled":0,"achievmentsList":[]},"target":null})");
    auto back = RecordJson::Parse<Tuning>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->speed, 0.1f);
    EXPECT_EQ(back->range, t.range);
    EXPECT_EQ(back->nested.coins, 3);
}

TEST(RecordJson, TextThatIsNotTheRecordDoesNotParse) {
    const char* bad[] = {
        "",                             // empty
        "not json",                     // not JSON
        "[1, 2]",                       // not an object
        "\"PlayerData\"",               // a string
        R"({"coins": "12"})",           // wrong member type
        R"({"coins": 2.5})",            // a fraction for an int
        R"({"coins": 99999999999})",    // out of range
        R"({"achievmentsList": "a"})",  // a string for a list
        R"({"achievmentsList": [1]})",  // wrong element type
        R"({"key": "x", "coins": 1)",   // truncated
    };
    for (const char* text : bad) EXPECT_FALSE(RecordJson::Parse<StoredPlayer>(text)) << text;
    // A number a float cannot hold is refused, not turned into infinity.
    EXPECT_FALSE(RecordJson::Parse<Tuning>(R"({"speed": 1e39})"));
    EXPECT_TRUE(RecordJson::Parse<Tuning>(R"({"speed": 3e38})"));
    // Unknown members are skipped and missing ones keep their defaults.
    auto p = RecordJson::Parse<StoredPlayer>(R"({"coins": 5, "gems": 3})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->coins, 5);
    EXPECT_EQ(p->enemiesKilled, 0);
    // A record that references scene objects cannot be stored.
    Tuning t;
    SceneObject* none = nullptr;
    t.target = none;
    EXPECT_FALSE(RecordJson::Write(t).empty());  // null references are fine
}

}  // namespace
}  // namespace eng
