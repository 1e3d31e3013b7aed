#include "game/ArenaScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StringUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stickman.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ArenaContent.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/Leveling_UI_ItemsPanel.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"
#include "game/leveling/SlopedSlider.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/loot/FinalWindow.h"
#include "game/player/CameraController.h"
#include "game/player/JoystickController.h"
#include "game/player/PlayerController_Stickman.h"
#include "game/player/UI_JoystickTeleportPanel.h"
#include "game/run/EventsManager.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

namespace arena {
namespace {

using namespace eng;

constexpr float kArenaSize = 400;  // wider than any spawn ring around a player near the middle
constexpr float kRockField = 70;   // rocks lie within this distance of the centre

std::shared_ptr<Material> Paint(const char* name, Color c, bool grid = false) {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    if (grid) m->EnableKeyword("_GRID");
    return m;
}

// A white disc with a soft edge, for the joystick's round parts.
std::shared_ptr<const Sprite> Disc(const char* name, int size, float ring) {
    return Sprite::Whole(name, RadialTexture(name, size, [ring](float d, float r) {
                             float a = std::clamp((1 - d) * r, 0.0f, 1.0f);  // antialiased rim
                             if (ring > 0) a *= std::clamp((d - (1 - ring)) * r, 0.0f, 1.0f) + 0.35f;
                             return Color{1, 1, 1, std::min(a, 1.0f)};
                         }));
}

// A rectangle filling its parent's, less `inset` on every side.
RectTransform& Stretch(SceneObject& o, float inset = 0) {
    auto& r = o.AddComponent<RectTransform>();
    r.setAnchors({0, 0}, {1, 1});
    r.setSizeDelta({-2 * inset, -2 * inset});
    return r;
}

RectTransform& Rect(SceneObject& o, Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot) {
    auto& r = o.AddComponent<RectTransform>();
    r.setAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(position);
    return r;
}

Image& Panel(Engine& e, Transform& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
             Color color, Vec2 pivot = {0.5f, 0.5f}) {
    auto& o = e.CreateObject(name, &parent);
    Rect(o, anchor, size, position, pivot);
    auto& img = o.AddComponent<Image>();
    img.color = color;
    return img;
}

Text& Label(Engine& e, Transform& parent, const char* name, const std::string& text, int size, Vec2 anchor,
            Vec2 position, TextAlignment align, Color color = Color::white(), Vec2 box = {420, 0}) {
    auto& o = e.CreateObject(name, &parent);
    Rect(o, anchor, {box.x, box.y > 0 ? box.y : size * 1.5f}, position, anchor);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    return t;
}

// A bar: a dark track and a filled image over it, driven by a sloped slider.
SlopedSlider& Bar(Engine& e, Transform& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
                  Color fill, Vec2 pivot) {
    Image& track = Panel(e, parent, name, anchor, size, position, {0.05f, 0.06f, 0.1f, 0.7f}, pivot);
    auto& fillObj = e.CreateObject("Fill", &track.transform());
    Stretch(fillObj, 3);
    auto& img = fillObj.AddComponent<Image>();
    img.color = fill;
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.raycastTarget = false;
    track.raycastTarget = false;
    auto& slider = track.object().AddComponent<SlopedSlider>();
    slider.fillImage = &img;
    return slider;
}

void BuildWorld(Engine& e) {
    auto& sun = e.CreateObject("Sun").AddComponent<Light>();
    sun.transform().setRotation(Quat::Euler(55, -35, 0));
    sun.intensity = 1.05f;

    auto& ground = e.CreateObject("Ground");
    ground.setLayer(kGroundLayer);
    auto& gr = ground.AddComponent<MeshRenderer>();
    gr.mesh = std::make_shared<Mesh>(MeshBuilder::Plane(kArenaSize, kArenaSize, 1));
    gr.setSharedMaterial(Paint("Ground", {0.55f, 0.62f, 0.5f}, true));
    // An endless plane: nothing pressed into the ground can slip through it.
    ground.AddComponent<PlaneCollider>();

    // Rocks and low walls to walk into: the player slides along their faces.
    auto rock = Paint("Rock", {0.52f, 0.5f, 0.48f});
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    auto place = [&](Vec3 at, Vec3 size, float yaw) {
        auto& o = e.CreateObject("Rock");
        o.setLayer(kGroundLayer);
        o.transform().setPosition({at.x, size.y * 0.5f, at.z});
        o.transform().setRotation(Quat::Euler(0, yaw, 0));
        o.transform().setLocalScale(size);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = box;
        r.setSharedMaterial(rock);
        o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    };
    for (int i = 0; i < 40; ++i) {
        const float a = Random::Range(0.0f, 2 * kPi);
        const float d = Random::Range(7.0f, kRockField);
        const float s = Random::Range(0.8f, 2.6f);
        place({std::cos(a) * d, 0, std::sin(a) * d}, {s * Random::Range(0.8f, 2.5f), s, s},
              Random::Range(0.0f, 180.0f));
    }
}

PlayerController_Stickman& BuildPlayer(Engine& e) {
    auto& obj = e.CreateObject("Player");
    obj.setTag("Player");
    obj.setLayer(kPlayerLayer);
    obj.transform().setPosition({0, 0, 0});
    auto& capsule = obj.AddComponent<CapsuleCollider>(0.35f, 1.8f);
    capsule.setCenter({0, 0.9f, 0});
    auto& body = obj.AddComponent<RigidBody>();
    body.setMass(70);
    body.setConstraints(kFreezeRotation);

    auto& player = obj.AddComponent<PlayerController_Stickman>();
    player.speedWalk = 5;
    player.maxAngleOffset = 70;
    auto& model =
        Stickman::Build(e, &obj.transform(), Paint("Hero", {0.2f, 0.45f, 0.9f}), Stickman::CreateMesh());
    Animator* chest = nullptr;
    player.animator = &StickmanAnimation::AddAnimators(model, true, &chest);
    player.ChestAnimator = chest;

    auto& health = obj.AddComponent<HealthController>();
    health.team = 0;
    health.MaxHP = 100;
    player.healthController = &health;

    auto& items = e.CreateObject("Items", &obj.transform());
    auto& loadout = obj.AddComponent<LevelingCharacter>();
    loadout.ItemsRoot = &items.transform();
    loadout.StartingWeapon = "Pulse";
    return player;
}

CameraController& BuildCamera(Engine& e) {
    auto& rig = e.CreateObject("CameraRig");
    auto& follow = rig.AddComponent<CameraController>();
    follow.followPoint = &rig.transform();
    auto& camObj = e.CreateObject("Main Camera", &rig.transform());
    camObj.transform().setLocalPosition({0, 12, -8});
    camObj.transform().LookAt({0, 0.8f, 0});
    auto& cam = camObj.AddComponent<Camera>();
    cam.isMainCamera = true;
    cam.fieldOfView = 50;
    cam.backgroundColor = {0.72f, 0.8f, 0.87f};
    return follow;
}

struct Joystick {
    SceneObject* root = nullptr;
    JoystickController* controller = nullptr;
};

Joystick BuildJoystick(Engine& e, Transform& canvas) {
    auto& root = e.CreateObject("Joystick", &canvas);
    Stretch(root);

    // The panel behind: a hold anywhere brings the joystick under the finger.
    auto& panelObj = e.CreateObject("TeleportPanel", &root.transform());
    Stretch(panelObj);
    panelObj.AddComponent<Image>().color = Color{1, 1, 1, 0};
    auto& panel = panelObj.AddComponent<UI_JoystickTeleportPanel>();
    panel.timeWait = 0.25f;

    auto ring = Disc("JoystickRing", 128, 0.14f);
    auto disc = Disc("JoystickKnob", 96, 0);
    Image& circle = Panel(e, root.transform(), "Circle", {0, 0}, {230, 230}, {190, 180}, {1, 1, 1, 0.55f});
    circle.setSprite(ring);
    Image& knob =
        Panel(e, circle.transform(), "Knob", {0.5f, 0.5f}, {104, 104}, {0, 0}, {0.95f, 0.97f, 1, 1});
    knob.setSprite(disc);
    // The direction marker rides the rim, over the knob: its pivot, the circle's centre, lies far below the
    // rectangle.
    Image& arrow = Panel(e, circle.transform(), "Look", {0.5f, 0.5f}, {34, 26}, {0, 0},
                         {1, 0.85f, 0.3f, 0.95f}, {0.5f, -6.7f});
    arrow.setSprite(Disc("JoystickMarker", 48, 0));
    arrow.raycastTarget = false;
    auto& button = knob.object().AddComponent<Button>();
    auto& joystick = knob.object().AddComponent<JoystickController>();
    joystick.button_Joystick = &button;
    joystick.rect_Joystick = knob.object().GetComponent<RectTransform>();
    joystick.rect_JoystickCircle = circle.object().GetComponent<RectTransform>();
    joystick.imageLook = &arrow.object();

    panel.Joystick = &circle.object();
    panel.joystickController = &joystick;
    Label(e, root.transform(), "Hint", "drag to move", 20, {0, 0}, {80, 34}, TextAlignment::LowerLeft,
          {1, 1, 1, 0.7f});
    return {&root, &joystick};
}

FinalWindow& BuildFinalWindow(Engine& e, Transform& canvas) {
    Image& shade =
        Panel(e, canvas, "FinalWindow", {0.5f, 0.5f}, {4000, 4000}, {0, 0}, {0.02f, 0.02f, 0.05f, 0.6f});
    Image& card =
        Panel(e, shade.transform(), "Card", {0.5f, 0.5f}, {520, 340}, {0, 0}, {0.1f, 0.11f, 0.18f, 0.95f});
    Label(e, card.transform(), "Title", "YOU FELL", 54, {0.5f, 1}, {0, -28}, TextAlignment::UpperCenter,
          {1, 0.45f, 0.35f, 1});
    Label(e, card.transform(), "TimeCaption", "survived", 24, {0.5f, 1}, {0, -112},
          TextAlignment::UpperCenter, {0.8f, 0.82f, 0.9f, 1});
    Text& time =
        Label(e, card.transform(), "Time", "0:00", 44, {0.5f, 1}, {0, -146}, TextAlignment::UpperCenter);
    Image& restart = Panel(e, card.transform(), "Restart", {0.5f, 0}, {260, 70}, {0, 36},
                           {0.95f, 0.6f, 0.2f, 1}, {0.5f, 0});
    Label(e, restart.transform(), "Caption", "PLAY AGAIN", 30, {0.5f, 0.5f}, {0, 0},
          TextAlignment::MiddleCenter, {0.1f, 0.06f, 0.02f, 1}, {260, 70});
    restart.object().AddComponent<Button>().onClick.Add([] {
        Engine& engine = Engine::Current();
        engine.LoadScene(engine.activeScene().name());
    });
    auto& window = shade.object().AddComponent<FinalWindow>();
    window.timerText = &time;
    shade.object().SetActive(false);
    return window;
}

// The level-up choice: three cards over a dim screen, chosen by a press or the keys 1, 2, 3.
Leveling_UI_LevelupWindow& BuildLevelupWindow(Engine& e, Transform& canvas) {
    Image& shade =
        Panel(e, canvas, "LevelupWindow", {0.5f, 0.5f}, {4000, 4000}, {0, 0}, {0.02f, 0.03f, 0.08f, 0.55f});
    Label(e, shade.transform(), "Title", "LEVEL UP", 54, {0.5f, 0.5f}, {0, 250}, TextAlignment::MiddleCenter,
          {1, 0.85f, 0.35f, 1});
    Label(e, shade.transform(), "Hint", "choose one: tap a card or press 1, 2, 3", 22, {0.5f, 0.5f},
          {0, -250}, TextAlignment::MiddleCenter, {0.85f, 0.88f, 0.95f, 1}, {700, 0});
    auto& window = shade.object().AddComponent<Leveling_UI_LevelupWindow>();
    for (int i = 0; i < Leveling_UI_LevelupWindow::kOffers; ++i) {
        const float x = static_cast<float>(i - 1) * 330;
        Image& card = Panel(e, shade.transform(), "Card", {0.5f, 0.5f}, {300, 380}, {x, 0},
                            {0.12f, 0.13f, 0.22f, 0.96f});
        window.Buttons.emplace_back(&card.object().AddComponent<Button>());
        Image& icon =
            Panel(e, card.transform(), "Icon", {0.5f, 1}, {110, 110}, {0, -24}, Color::white(), {0.5f, 1});
        icon.raycastTarget = false;
        window.ItemIcons.emplace_back(&icon);
        window.ItemName.emplace_back(&Label(e, card.transform(), "Name", "", 36, {0.5f, 1}, {0, -150},
                                            TextAlignment::UpperCenter, Color::white(), {280, 0}));
        Label(e, card.transform(), "LevelCaption", "level", 20, {0.5f, 1}, {-44, -206},
              TextAlignment::UpperRight, {0.75f, 0.78f, 0.9f, 1}, {120, 0});
        window.ItemLevels.emplace_back(&Label(e, card.transform(), "Level", "", 30, {0.5f, 1}, {80, -200},
                                              TextAlignment::UpperLeft, {1, 0.85f, 0.35f, 1}, {120, 0}));
        window.ItemDescriptions.emplace_back(&Label(e, card.transform(), "Description", "", 19, {0.5f, 1},
                                                    {0, -252}, TextAlignment::UpperCenter,
                                                    {0.85f, 0.88f, 0.95f, 1}, {290, 60}));
        Label(e, card.transform(), "Key", std::to_string(i + 1), 24, {0.5f, 0}, {0, 14},
              TextAlignment::LowerCenter, {1, 1, 1, 0.45f}, {60, 0});
    }
    shade.object().SetActive(false);
    return window;
}

// The loadout: one small icon per weapon slot and per artifact slot, bottom right, shown as slots fill.
void BuildItemsPanel(Engine& e, Transform& canvas) {
    auto& o = e.CreateObject("ItemsPanel", &canvas);
    Rect(o, {1, 0}, {6 * 50.0f, 104}, {-24, 24}, {1, 0});
    auto& panel = o.AddComponent<Leveling_UI_ItemsPanel>();
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            Image& slot = Panel(e, o.transform(), "Slot", {0, 1}, {44, 44},
                                {static_cast<float>(i) * 50, -static_cast<float>(row) * 54},
                                {0.05f, 0.06f, 0.1f, 0.45f}, {0, 1});
            slot.raycastTarget = false;
            Image& icon = Panel(e, slot.transform(), "Icon", {0.5f, 0.5f}, {40, 40}, {0, 0}, Color::white());
            icon.raycastTarget = false;
            icon.object().SetActive(false);
            (row == 0 ? panel.WeaponIcons : panel.ArtifactIcons).emplace_back(&icon);
        }
    }
}

UI_MainManager& BuildHud(Engine& e, Leveling_UI_LevelupWindow*& levelupWindow) {
    auto& canvasObj = e.CreateObject("HUD");
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    Transform& root = canvasObj.transform();

    // The joystick first: everything after it draws on top and takes presses before it.
    Joystick joystick = BuildJoystick(e, root);

    auto& hud = canvasObj.AddComponent<UI_MainManager>();
    hud.joystickGO = joystick.root;
    // Each level costs a little more than the last.
    hud.levelsExp.clear();
    for (int i = 0; i < 60; ++i) hud.levelsExp.push_back(std::round(6 + 5.0f * i + 0.5f * i * i));

    // The level bar across the whole top on any screen shape; under it the level, the timer and the
    // kills, left to right.
    SlopedSlider& levelBar =
        Bar(e, root, "LevelBar", {0.5f, 1}, {0, 22}, {0, -10}, {0.35f, 0.85f, 1.0f, 1}, {0.5f, 1});
    auto* levelRect = levelBar.object().GetComponent<RectTransform>();
    levelRect->setAnchors({0, 1}, {1, 1});
    levelRect->setSizeDelta({-24, 22});
    hud.expSlider = &levelBar;
    hud.levelText = &Label(e, root, "Level", "Lvl 1", 26, {0, 1}, {24, -40}, TextAlignment::UpperLeft);
    hud.timerText = &Label(e, root, "Timer", "0:00", 40, {0.5f, 1}, {0, -38}, TextAlignment::UpperCenter);

    auto& kills = Label(e, root, "Kills", "0", 30, {1, 1}, {-24, -40}, TextAlignment::UpperRight);
    hud.enemyCounterText = &kills;
    Label(e, root, "KillsCaption", "kills", 18, {1, 1}, {-24, -76}, TextAlignment::UpperRight,
          {1, 1, 1, 0.7f});

    // Coins and health, top left.
    auto& infoObj = e.CreateObject("InfoPanel", &root);
    Rect(infoObj, {0, 1}, {320, 90}, {24, -80}, {0, 1});
    auto& info = infoObj.AddComponent<UI_InfoPanel>();
    Image& coin =
        Panel(e, infoObj.transform(), "CoinIcon", {0, 1}, {26, 26}, {0, -4}, {1, 0.8f, 0.2f, 1}, {0, 1});
    coin.setSprite(Disc("Coin", 48, 0));
    coin.raycastTarget = false;
    info.coinsTMP =
        &Label(e, infoObj.transform(), "Coins", "0", 28, {0, 1}, {36, 0}, TextAlignment::UpperLeft);
    info.ui_playerHP = &Bar(e, infoObj.transform(), "HealthBar", {0, 1}, {220, 18}, {0, -42},
                            {0.9f, 0.22f, 0.2f, 1}, {0, 1});
    hud.infoPanel = &info;

    BuildItemsPanel(e, root);
    levelupWindow = &BuildLevelupWindow(e, root);
    hud.finaWindow = &BuildFinalWindow(e, root);
    return hud;
}

void Build(Scene&) {
    Engine& e = Engine::Current();
    SetUpLayers();
    BuildWorld(e);
    PlayerController_Stickman& player = BuildPlayer(e);
    BuildCamera(e);
    e.CreateObject("Events").AddComponent<EventsManager>();
    Leveling_UI_LevelupWindow* window = nullptr;
    BuildHud(e, window);
    auto& run = e.CreateObject("Run").AddComponent<LevelManager>();
    run.player = &player;
    run.terrainLayerMask = LayerMask::Of(kGroundLayer);
    auto& leveling = run.object().AddComponent<LevelingManager>();
    static const std::shared_ptr<const LevelingContents> catalogue = MakeCatalogue();
    leveling.LevelingData = catalogue;
    leveling.SceneLevelupWindow = window;
    BuildBudget(e);
    static const std::vector<TemplateRef> gems = GemTemplates();
    static const EnemyTemplates enemies = MakeEnemyTemplates(gems);
    BuildWaves(e, enemies);
}

}  // namespace

bool RegisterGameScenes(Engine& engine, std::string& /*error*/) {
    engine.RegisterScene(kArenaScene, &Build);
    return true;
}

}  // namespace arena
