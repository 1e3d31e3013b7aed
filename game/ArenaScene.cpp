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

constexpr int kGroundLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr float kArenaSize = 120;

std::shared_ptr<Material> Paint(const char* name, Color c, bool grid = false) {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    if (grid) m->EnableKeyword("_GRID");
    return m;
}

// A white disc with a soft edge, for the joystick's round parts.
std::shared_ptr<const Sprite> Disc(const char* name, int size, float ring) {
    auto tex = std::make_shared<Texture>(name, size, size, Color{1, 1, 1, 0});
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;  // 0 centre, 1 edge
            float a = std::clamp((1 - d) * r, 0.0f, 1.0f);               // antialiased rim
            if (ring > 0) a *= std::clamp((d - (1 - ring)) * r, 0.0f, 1.0f) + 0.35f;
            tex->SetPixel(x, y, Color{1, 1, 1, std::min(a, 1.0f)});
        }
    }
    return Sprite::Whole(name, tex);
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
    auto& floor = e.CreateObject("Floor", &ground.transform());
    floor.setLayer(kGroundLayer);
    floor.transform().setLocalPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>(Vec3{kArenaSize, 1, kArenaSize});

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
    for (int i = 0; i < 26; ++i) {
        const float a = Random::Range(0.0f, 2 * kPi);
        const float d = Random::Range(7.0f, 50.0f);
        const float s = Random::Range(0.8f, 2.6f);
        place({std::cos(a) * d, 0, std::sin(a) * d}, {s * Random::Range(0.8f, 2.5f), s, s},
              Random::Range(0.0f, 180.0f));
    }
    // The arena's rim.
    const float half = kArenaSize * 0.5f;
    place({0, 0, half}, {kArenaSize, 2.5f, 1}, 0);
    place({0, 0, -half}, {kArenaSize, 2.5f, 1}, 0);
    place({half, 0, 0}, {1, 2.5f, kArenaSize}, 0);
    place({-half, 0, 0}, {1, 2.5f, kArenaSize}, 0);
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

UI_MainManager& BuildHud(Engine& e) {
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
    hud.levelsExp = {5, 10, 16, 24, 34, 46, 60, 76, 94, 114, 136, 160};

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

    hud.finaWindow = &BuildFinalWindow(e, root);
    return hud;
}

void Build(Scene&) {
    Engine& e = Engine::Current();
    BuildWorld(e);
    PlayerController_Stickman& player = BuildPlayer(e);
    BuildCamera(e);
    e.CreateObject("Events").AddComponent<EventsManager>();
    BuildHud(e);
    auto& run = e.CreateObject("Run").AddComponent<LevelManager>();
    run.player = &player;
    run.terrainLayerMask = LayerMask::Of(kGroundLayer);
}

}  // namespace

void RegisterArenaScene(Engine& engine) {
    engine.RegisterScene(kArenaScene, &Build);
}

void PlayArena(Engine& engine) {
    // One finger on the knob, steering around a slow circle with a wobble.
    static constexpr int kFinger = 7;
    static Handle<JoystickController> found;  // looked up again after a reload
    if (!found) found = engine.FindFirst<JoystickController>();
    const JoystickController* stick = found.get();
    Input& input = Input::Current();
    const bool down = std::any_of(input.touches().begin(), input.touches().end(),
                                  [](const Touch& t) { return t.fingerId == kFinger; });
    if (stick == nullptr || !stick->rect_Joystick || !stick->object().activeInHierarchy()) {
        if (down) input.TouchUp(kFinger, input.pointerPosition());
        return;
    }
    Vec3 corners[4];
    stick->rect_JoystickCircle->GetWorldCorners(corners);
    const Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const float radius = (corners[2].y - corners[0].y) * 0.5f;
    if (!down) {
        input.TouchDown(kFinger, centre);
        return;
    }
    const float t = Time::unscaledTime();
    const float heading = t * 0.6f + std::sin(t * 1.7f) * 0.9f;
    input.TouchMove(kFinger, centre + Vec2{std::cos(heading), std::sin(heading)} * radius * 0.8f);
}

std::string ArenaSummary(Engine& engine) {
    const LevelManager* run = LevelManager::Instance.get();
    const PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    std::string out = Format("arena: %.1f s played, %llu frames\n", Time::time(),
                             static_cast<unsigned long long>(Time::frameCount()));
    if (player != nullptr) {
        const Vec3 p = player->transform().position();
        const float hp = player->healthController ? player->healthController->currentHP : 0.0f;
        out += Format("player at (%.1f, %.1f, %.1f), health %.0f\n", p.x, p.y, p.z, hp);
    } else {
        out += "player gone\n";
    }
    if (hud != nullptr)
        out += Format("level %d, experience %.1f, run time %.1f s\n", hud->currentLevel + 1, hud->currentExp,
                      hud->timer);
    (void)engine;
    return out;
}

}  // namespace arena
