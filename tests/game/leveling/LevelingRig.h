// A small leveling setup for the leveling tests: a catalogue built in C++ whose levels carry object
// templates with a marker component (item name and level index) and a sprite each, a scene with the
// leveling manager and a character with an items root, and helpers that read what the character
// carries.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Time.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/LevelingManager.h"
#include "tests/support/TestScene.h"

namespace leveling_test {

// Marks an item object: which item and which level index it was made for.
class ItemMarker : public eng::Component {
public:
    ItemMarker(std::string item, int level) : item(std::move(item)), level(level) {}
    ItemMarker(const ItemMarker&) = default;
    std::string item;
    int level = 0;
    std::string id() const { return item + std::to_string(level); }
};

// An item with `levels` levels: templates marked <name><index>, sprites and display names
// "<name> <index>", descriptions "about <name>".
inline CharacterItem Item(const std::string& name, int levels, bool canDropped = true,
                          const std::string& achievement = "") {
    CharacterItem item;
    item.Name = name;
    item.canDropped = canDropped;
    item.achievmentNeeded = achievement;
    for (int a = 0; a < levels; ++a) {
        auto tmpl = std::make_shared<eng::ObjectTemplate>(name + std::to_string(a));
        tmpl->root().AddComponent<ItemMarker>(name, a);
        ItemLevel level;
        level.ItemPrefab = tmpl;
        level.ItemLevelSprite =
            std::make_shared<const eng::Sprite>(name + " " + std::to_string(a), nullptr, eng::SpriteRect{});
        level.ItemLevelName = name + " " + std::to_string(a);
        level.ItemLevelDescription = "about " + name;
        item.Levels.push_back(std::move(level));
    }
    return item;
}

inline ItemLevelName At(const std::string& name, int level) {
    return ItemLevelName{name, level};
}

// "A1 E0": each offer's item name and level index; an empty offer reads "-".
inline std::string Describe(const std::vector<ItemLevelPtr>& offers) {
    std::string out;
    for (const ItemLevelPtr& o : offers) {
        if (!out.empty()) out += ' ';
        out += o ? o->name + std::to_string(o->Level) : std::string("-");
    }
    return out;
}

inline void ResetStatics() {
    LevelingManager::CurrentPlayer = nullptr;
    LevelingManager::LevelupWindow = nullptr;
}

// A scene with a leveling manager and a character (created in either order) whose items go under
// an "Items" child. Nothing has had its first frame until Start().
class LevelingRig : public ::testing::Test {
protected:
    std::unique_ptr<eng::test::TestScene> scene;
    std::shared_ptr<LevelingContents> catalogue = std::make_shared<LevelingContents>();
    LevelingManager* manager = nullptr;
    LevelingCharacter* character = nullptr;
    eng::Transform* itemsRoot = nullptr;

    void SetUp() override {
        ResetStatics();
        scene = std::make_unique<eng::test::TestScene>(0.02f, 7);
    }
    void TearDown() override {
        scene.reset();
        ResetStatics();
    }

    void AddManager() {
        manager = &scene->Spawn<LevelingManager>("Leveling");
        manager->LevelingData = catalogue;
    }
    void AddCharacter(int weaponSlots = 6, int artifactSlots = 6) {
        eng::SceneObject& body = scene->Create("Player");
        character = &body.AddComponent<LevelingCharacter>();
        itemsRoot = &scene->Create("Items", &body).transform();
        character->ItemsRoot = itemsRoot;
        character->BaseWeaponsSlots = weaponSlots;
        character->BaseArtifactsSlots = artifactSlots;
    }
    // Manager and character, then one frame.
    void Start(int weaponSlots = 6, int artifactSlots = 6) {
        AddManager();
        AddCharacter(weaponSlots, artifactSlots);
        scene->Step();
    }

    // Markers of the live item objects under the items root, in child order ("A0 B1").
    std::string Carried() const {
        std::string out;
        for (eng::Transform* child : itemsRoot->children()) {
            if (child->object().isBeingDestroyed()) continue;
            if (auto* m = child->object().GetComponent<ItemMarker>()) {
                if (!out.empty()) out += ' ';
                out += m->id();
            }
        }
        return out;
    }
    // Each slot as "<name><level>" or "." for a free one ("A1 . C0").
    static std::string Slots(const std::vector<std::shared_ptr<CharacterSlot>>& slots) {
        std::string out;
        for (const auto& s : slots) {
            if (!out.empty()) out += ' ';
            out += s ? s->ItemName + std::to_string(s->CurrentLevel) : std::string(".");
        }
        return out;
    }
    // Gives a held weapon by name until it has the level index.
    void HoldWeapon(const std::string& name, int level) {
        for (int i = 0; i <= level; ++i) ASSERT_TRUE(character->GiveWeapon(name)) << name << i;
    }
    void HoldArtifact(const std::string& name, int level) {
        for (int i = 0; i <= level; ++i) ASSERT_TRUE(character->GiveArtifact(name)) << name << i;
    }
};

}  // namespace leveling_test
