/*
 * Binds the fields of the catalogue, receipt and slot records to the string names that reflection
 * knows them by. Each Describe covers one record, and the nested records (items, levels, receipts)
 * are described by their own functions. LevelingContents also offers its item names as two lists,
 * read from whichever catalogue instance is passed in.
 */
#include "game/leveling/LevelingContents.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

void ItemLevel::Describe(eng::TypeInfo<ItemLevel>& t) {
    t.Field("name", &ItemLevel::name);
    t.Field("ItemPrefab", &ItemLevel::ItemPrefab);
    t.Field("ItemLevelSprite", &ItemLevel::ItemLevelSprite);
    t.Field("ItemLevelIconPrefab", &ItemLevel::ItemLevelIconPrefab);
    t.Field("ItemLevelName", &ItemLevel::ItemLevelName);
    t.Field("ItemLevelDescription", &ItemLevel::ItemLevelDescription);
    // The level fields name, itsWeapon and Level are registered like the designer fields, but the
    // manager's NormaliseItems overwrites them in its own copy, so values set in an asset do not
    // reach the lookups.
    t.Field("itsWeapon", &ItemLevel::itsWeapon);
    t.Field("isMaxLevel", &ItemLevel::isMaxLevel);
    t.Field("Level", &ItemLevel::Level);
}

void CharacterItem::Describe(eng::TypeInfo<CharacterItem>& t) {
    t.Field("canDropped", &CharacterItem::canDropped);
    t.Field("achievmentNeeded", &CharacterItem::achievmentNeeded);
    t.Field("Name", &CharacterItem::Name);
    t.Field("Levels", &CharacterItem::Levels);
}

void ItemLevelName::Describe(eng::TypeInfo<ItemLevelName>& t) {
    t.Field("ItemName", &ItemLevelName::ItemName);
    t.Field("ItemLevel", &ItemLevelName::ItemLevel);
}

void CraftingReceipt::Describe(eng::TypeInfo<CraftingReceipt>& t) {
    t.Field("ResultItem", &CraftingReceipt::ResultItem);
    t.Field("NeedItems", &CraftingReceipt::NeedItems);
    t.Field("RemovableItems", &CraftingReceipt::RemovableItems);
}

void LevelingContents::Describe(eng::TypeInfo<LevelingContents>& t) {
    t.Field("Weapons", &LevelingContents::Weapons);
    t.Field("Artifacts", &LevelingContents::Artifacts);
    t.Field("CraftingReceipts", &LevelingContents::CraftingReceipts);
    // Keeps catalogue order and repeated names. It captures nothing, so the callbacks below can
    // hold it by value and stay valid after Describe returns.
    auto names = [](const std::vector<CharacterItem>& items) {
        std::vector<std::string> out;
        for (const CharacterItem& item : items) out.push_back(item.Name);
        return out;
    };
    t.NameList("weapon", [names](const LevelingContents& c) { return names(c.Weapons); });
    t.NameList("artifact", [names](const LevelingContents& c) { return names(c.Artifacts); });
}

void CharacterSlot::Describe(eng::TypeInfo<CharacterSlot>& t) {
    t.Field("ItemName", &CharacterSlot::ItemName);
    t.Field("CurrentObject", &CharacterSlot::CurrentObject);
    t.Field("CurrentLevel", &CharacterSlot::CurrentLevel);
    t.Field("isMaxLevel", &CharacterSlot::isMaxLevel);
    t.Field("Icon", &CharacterSlot::Icon);
}
