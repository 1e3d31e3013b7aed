#include "game/ArenaContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Dismemberment.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Decal.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stickman.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/enemies/CircularSpawner.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/RandomSpawner.h"
#include "game/enemies/SpawnersManager.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/LevelingContents.h"
#include "game/player/PlayerController.h"
#include "game/run/AnimatorData.h"
#include "game/run/HealthController.h"

namespace arena {

using namespace eng;

// ---- the pulse weapon ----

namespace {
constexpr float kFlashTime = 0.3f;
}

void ArenaPulse::OnFirstFrame() {
    carrier_ = object().GetComponentInParent<PlayerController>();
    if (Transform* r = ring.get()) r->object().SetActive(false);
    StartSequence(Beat());
}

Sequence ArenaPulse::Beat() {
    for (;;) {
        co_await Wait::Seconds(std::max(period, 0.05f));
        const PlayerController* c = carrier_.get();
        if (c != nullptr && !c->IsAlive()) continue;
        Strike();
    }
}

void ArenaPulse::Strike() {
    const Vec3 p = transform().position();
    const float r2 = radius * radius;
    // Collect first: a kill takes the enemy out of the registry being walked.
    struck_.clear();
    for (const EnemyController* e : EnemyController::enemies) {
        const Vec3 q = e->transform().position();
        const float dx = q.x - p.x, dz = q.z - p.z;
        if (dx * dx + dz * dz <= r2) struck_.push_back(e->healthController);
    }
    for (auto& h : struck_)
        if (HealthController* hc = h.get()) hc->ChangeHP(-damage);
    if (Transform* r = ring.get()) {
        r->object().SetActive(true);
        flash_ = kFlashTime;
    }
}

void ArenaPulse::OnUpdate() {
    if (flash_ <= 0) return;
    flash_ -= Time::deltaTime();
    Transform* r = ring.get();
    if (r == nullptr) return;
    if (flash_ <= 0) {
        r->object().SetActive(false);
        return;
    }
    if (auto* d = r->object().GetComponent<Decal>()) {
        const float t = 1 - flash_ / kFlashTime;  // 0 at the pulse, 1 at its end
        d->size = radius * 2 * (0.55f + 0.45f * t);
        d->color.a = 0.75f * (1 - t);
    }
}

namespace {

std::shared_ptr<Material> Paint(const std::string& name, Color c, bool glow = false) {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    if (glow) m->EnableKeyword(Material::kEmissionKeyword);
    return m;
}

// A round icon: a coloured disc with `rings` light rings, for the catalogue's levels.
std::shared_ptr<const Sprite> Icon(const std::string& name, Color c, int rings) {
    auto tex = RadialTexture(name, 64, [&](float d, float r) {
        float light = 0.75f + 0.25f * (1 - d);
        for (int i = 0; i < rings; ++i)
            if (std::abs(d - (0.2f + 0.16f * static_cast<float>(i))) < 0.04f) light = 1.6f;
        return Color{std::min(c.r * light, 1.0f), std::min(c.g * light, 1.0f), std::min(c.b * light, 1.0f),
                     std::clamp((1 - d) * r, 0.0f, 1.0f)};
    });
    return Sprite::Whole(name, tex);
}

// A soft ring for the pulse flash.
std::shared_ptr<const Texture> RingTexture() {
    return RadialTexture("PulseRing", 128, [](float d, float) {
        const float a = d > 1 ? 0 : std::clamp(1 - std::abs(d - 0.9f) * 9, 0.0f, 1.0f) + 0.12f * (1 - d);
        return Color{1, 1, 1, std::min(a, 1.0f)};
    });
}

Transform* FindBone(Transform& root, const std::string& name) {
    if (root.object().name() == name) return &root;
    for (Transform* c : root.children())
        if (Transform* t = FindBone(*c, name)) return t;
    return nullptr;
}

struct EnemyKind {
    const char* name;
    Color color;
    float scale, hp, damage, topSpeed, mass;
};

TemplateRef EnemyTemplate(const EnemyKind& k, const std::vector<TemplateRef>& drops) {
    static const auto slippery = [] {
        auto m = std::make_shared<PhysicsMaterial>();
        m->name = "Enemy";
        m->friction = 0;
        return m;
    }();
    static const auto variants = [] {
        auto d = std::make_shared<AnimatorData>();
        d->MinDamageNumber = 0;
        d->MaxDamageNumber = 1;
        d->MinDeathNumber = 0;
        d->MaxDeathNumber = 1;
        return d;
    }();
    static const auto mesh = Stickman::CreateMesh();
    constexpr float kDrag = 4;

    auto t = std::make_shared<ObjectTemplate>(k.name);
    Stickman::Build(*t, Paint(k.name, k.color), mesh);
    SceneObject& root = t->root();
    root.setTag("Enemy");
    root.setLayer(kEnemyLayer);
    root.transform().setLocalScale({k.scale, k.scale, k.scale});
    auto& capsule = root.AddComponent<CapsuleCollider>(0.33f, 1.8f);
    capsule.setCenter({0, 0.9f, 0});
    capsule.setSharedMaterial(slippery);
    auto& body = root.AddComponent<RigidBody>();
    body.setMass(k.mass);
    body.setDrag(kDrag);
    body.setConstraints(kFreezeRotation);

    auto& enemy = root.AddComponent<EnemyController>();
    enemy.damage = k.damage;
    // The push is speed x frame time per frame, i.e. a steady force of `speed` / 60 at 60 frames per
    // second; against the drag it settles at topSpeed.
    enemy.speed = k.topSpeed * kDrag * k.mass * 60;
    enemy.rigidbody = &body;
    enemy.crystalPrefabs = drops;
    enemy.smallCrystalChance = 0.8f;  // cumulative: big 4 %, medium 16 %, small 60 %
    enemy.mediumCrystalChance = 0.2f;
    enemy.bigCrystalChance = 0.04f;
    enemy.coinsChance = 0.25f;
    enemy.animatorData = variants;
    enemy.animator = &StickmanAnimation::AddAnimators(root, false);
    auto& health = root.AddComponent<HealthController>();
    health.team = 1;
    health.MaxHP = k.hp;
    health.currentHP = k.hp;
    enemy.healthController = &health;

    auto& cuts = root.AddComponent<Dismemberment>();
    for (const char* bone : {StickmanBone::kHead, StickmanBone::kLowerArmL, StickmanBone::kLowerArmR,
                             StickmanBone::kLowerLegL, StickmanBone::kLowerLegR})
        if (Transform* b = FindBone(root.transform(), bone)) cuts.fragments.push_back({bone, b});
    enemy.RDV = &cuts;
    return t;
}

TemplateRef Gem(const char* name, Color color, float size, float exp, int coins) {
    static const auto shape = std::make_shared<Mesh>(MeshBuilder::Octahedron(0.5f));
    auto t = std::make_shared<ObjectTemplate>(name);
    SceneObject& root = t->root();
    root.setLayer(kLootLayer);
    auto& trigger = root.AddComponent<SphereCollider>(0.8f);
    trigger.setCenter({0, 0.5f, 0});
    trigger.setTrigger(true);
    auto& gem = root.AddComponent<GemXP>();
    gem.ExpCount = exp;
    gem.CoinsCount = coins;
    gem.collider = &trigger;
    SceneObject& look = t->CreateObject("Look", &root);
    look.transform().setLocalPosition({0, 0.45f, 0});
    look.transform().setLocalScale({size, size * 1.6f, size});
    auto& r = look.AddComponent<MeshRenderer>();
    r.mesh = shape;
    r.setSharedMaterial(Paint(name, color, true));
    return t;
}

// One level of a pulse item: its object carries the pulse and its flash ring.
ItemLevel PulseLevel(const std::string& item, const std::string& title, Color color, int level, float radius,
                     float damage, float period, const std::string& text) {
    static const auto ring = RingTexture();
    auto t = std::make_shared<ObjectTemplate>(item + std::to_string(level + 1));
    SceneObject& root = t->root();
    SceneObject& flash = t->CreateObject("Flash", &root);
    auto& decal = flash.AddComponent<Decal>();
    decal.texture = ring;
    decal.color = Color{color.r, color.g, color.b, 0.7f};
    decal.size = radius * 2;
    decal.heightOffset = 0.04f;
    auto& pulse = root.AddComponent<ArenaPulse>();
    pulse.radius = radius;
    pulse.damage = damage;
    pulse.period = period;
    pulse.ring = &flash.transform();

    ItemLevel l;
    l.ItemPrefab = t;
    l.ItemLevelSprite = Icon(item + " icon " + std::to_string(level + 1), color, level + 1);
    l.ItemLevelName = title;
    l.ItemLevelDescription = text;
    return l;
}

struct PulseSpec {
    const char* name;
    const char* title;
    Color color;
    float radius, radiusStep, damage, damageStep, period, periodStep;
    bool canDrop;
};

CharacterItem PulseItem(const PulseSpec& s) {
    CharacterItem item;
    item.Name = s.name;
    item.canDropped = s.canDrop;
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(i);
        const float radius = s.radius + s.radiusStep * f;
        const float damage = s.damage + s.damageStep * f;
        const float period = s.period - s.periodStep * f;
        char text[96];
        std::snprintf(text, sizeof text, "Hits %.0f within %.1f m every %.1f s", damage, radius, period);
        item.Levels.push_back(PulseLevel(s.name, s.title, s.color, i, radius, damage, period, text));
    }
    return item;
}

}  // namespace

std::shared_ptr<Texture> RadialTexture(const std::string& name, int size,
                                       const std::function<Color(float d, float r)>& shade) {
    auto tex = std::make_shared<Texture>(name, size, size, Color{1, 1, 1, 0});
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            tex->SetPixel(x, y, shade(std::hypot(x + 0.5f - r, y + 0.5f - r) / r, r));
    return tex;
}

std::vector<TemplateRef> GemTemplates() {
    return {Gem("SmallGem", {0.3f, 0.75f, 1.0f}, 0.35f, 1, 0),
            Gem("MediumGem", {0.35f, 1.0f, 0.45f}, 0.45f, 3, 0),
            Gem("BigGem", {1.0f, 0.3f, 0.35f}, 0.6f, 10, 0), Gem("Coins", {1.0f, 0.8f, 0.2f}, 0.4f, 0, 1)};
}

EnemyTemplates MakeEnemyTemplates(const std::vector<TemplateRef>& drops) {
    EnemyTemplates t;
    t.runner = EnemyTemplate({"Runner", {0.95f, 0.45f, 0.15f}, 0.85f, 10, 3, 4.6f, 1}, drops);
    t.walker = EnemyTemplate({"Walker", {0.6f, 0.25f, 0.75f}, 1.0f, 20, 4, 3.0f, 1.5f}, drops);
    t.brute = EnemyTemplate({"Brute", {0.2f, 0.45f, 0.25f}, 1.4f, 110, 20, 2.1f, 4}, drops);
    return t;
}

void SetUpLayers() {
    PhysicsWorld& w = PhysicsWorld::Get();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kPlayerLayer) w.SetLayerCollision(kLootLayer, layer, false);
}

void BuildBudget(Engine& e) {
    auto& obj = e.CreateObject("EffectBudget");
    auto& bodies = obj.AddComponent<ObjectLimitPool>();
    bodies.Capacity = 150;
    bodies.ElementsPerUpdate = 150;
    auto& blood = e.CreateObject("BloodBudget", &obj.transform()).AddComponent<ObjectLimitPool>();
    blood.Capacity = 60;
    blood.ElementsPerUpdate = 60;
    auto& settings = obj.AddComponent<LevelQualitySettings>();
    settings.BodiesPool = &bodies;
    settings.BloodPool = &blood;
}

void BuildWaves(Engine& e, const EnemyTemplates& enemies) {
    auto& managerObj = e.CreateObject("Waves");
    auto& manager = managerObj.AddComponent<SpawnersManager>();
    const LayerMask ground = LayerMask::Of(kGroundLayer);
    auto entry = [&](const char* name, float start, float end) -> SceneObject& {
        SceneObject& o = e.CreateObject(name, &managerObj.transform());
        o.SetActive(false);
        SpawnersManager::SpawnerEntry en;
        en.Name = name;
        en.SpawnerObject = &o;
        en.StartTime = start;
        en.EndTime = end;
        manager.Entries.push_back(en);
        return o;
    };
    auto random = [&](const char* name, float start, float end, std::vector<TemplateRef> kinds,
                      float interval, int count) {
        auto& s = entry(name, start, end).AddComponent<RandomSpawner>();
        s.SpawnedPrefabs = std::move(kinds);
        s.GroundLayer = ground;
        s.SpawnDistanceMinMax = {22, 30};
        s.interval = interval;
        s.CountPerSpawn = count;
    };
    auto ring = [&](const char* name, float start, float end, std::vector<TemplateRef> kinds, float interval,
                    float spacing) {
        auto& s = entry(name, start, end).AddComponent<CircularSpawner>();
        s.SpawnedPrefabs = std::move(kinds);
        s.GroundLayer = ground;
        s.SpawnDistanceMinMax = {24, 28};
        s.interval = interval;
        s.UnitDistance = spacing;
    };
    // A trickle of walkers, then runners, rings, brutes and a thickening horde.
    random("Walkers", 0, 90, {enemies.walker}, 2.0f, 2);
    random("Runners", 25, -1, {enemies.runner}, 3.0f, 3);
    ring("FirstRing", 45, 46, {enemies.walker}, 30, 3.5f);
    random("Mixed", 60, -1, {enemies.walker, enemies.walker, enemies.runner}, 1.5f, 3);
    random("Brutes", 90, -1, {enemies.brute}, 6.0f, 1);
    ring("Rings", 120, -1, {enemies.walker, enemies.runner}, 25, 2.5f);
    random("Horde", 180, -1, {enemies.walker, enemies.runner, enemies.runner}, 1.0f, 5);
}

std::shared_ptr<LevelingContents> MakeCatalogue() {
    auto c = std::make_shared<LevelingContents>();
    c->Weapons.push_back(
        PulseItem({"Pulse", "Pulse", {0.3f, 0.8f, 1.0f}, 3.2f, 0.35f, 14, 5, 1.1f, 0.08f, true}));
    c->Weapons.push_back(
        PulseItem({"Nova", "Nova", {1.0f, 0.55f, 0.2f}, 5.0f, 0.5f, 14, 6, 3.2f, 0.2f, true}));
    c->Weapons.push_back(
        PulseItem({"Storm", "Storm", {0.75f, 0.45f, 1.0f}, 6.0f, 0.4f, 30, 6, 1.0f, 0.05f, false}));
    c->Artifacts.push_back(
        PulseItem({"Ember", "Ember", {1.0f, 0.3f, 0.25f}, 1.8f, 0.2f, 6, 2, 0.6f, 0.04f, true}));
    c->Artifacts.push_back(
        PulseItem({"Halo", "Halo", {1.0f, 0.95f, 0.55f}, 8.0f, 0.6f, 5, 2, 4.0f, 0.3f, true}));
    c->Artifacts.push_back(
        PulseItem({"Sun", "Sun", {1.0f, 0.8f, 0.3f}, 9.0f, 0.6f, 12, 3, 2.0f, 0.1f, false}));
    // A full Pulse and a raised Nova melt into Storm; a full Ember and a full Halo into Sun.
    auto melt = [&](const char* result, ItemLevelName a, ItemLevelName b) {
        CraftingReceipt& r = c->CraftingReceipts.emplace_back();
        r.ResultItem.ItemName = result;
        r.NeedItems = {a, b};
        r.RemovableItems = {a, b};
    };
    melt("Storm", {"Pulse", 4}, {"Nova", 2});
    melt("Sun", {"Ember", 4}, {"Halo", 4});
    return c;
}

}  // namespace arena
