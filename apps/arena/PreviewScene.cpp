/*
 * Builds a self-running scene and reports on it. RegisterPreviewScene hands Build to the engine
 * under the name "Preview", and Build creates the camera, light, floor, crowd, gems, decals,
 * particles and labels in one pass. After that the motion written here comes from small components
 * whose OnUpdate moves their own object, scaled by the frame's time. They hold no references to
 * each other; what the objects share is the meshes and materials made in Build. PreviewSummary
 * only reads the engine and the clock, so it can be called without knowing what Build made.
 */
#include "apps/arena/PreviewScene.h"

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Stickman.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace arena {
namespace {

using namespace eng;

// Walks toward a point on a ring around the centre, bobbing, and picks a new point on arrival.
class Wanderer : public Component {
public:
    float speed = 2.5f;

protected:
    // The first target has to exist before the first update, which measures its distance to it.
    void OnCreate() override { Pick(); }
    void OnUpdate() override {
        Vec3 p = transform().position();
        Vec3 to = target_ - p;
        to.y = 0;
        // Arrival is a 0.5 unit circle, not an exact hit. At 3 units a second and 60 frames a
        // second a step is 0.05, so a walker lands inside the circle rather than jumping over it.
        // The new target counts from the next frame, as this step still uses the old direction.
        if (to.magnitude() < 0.5f) Pick();
        const Vec3 step = to.normalized() * speed * Time::deltaTime();
        transform().setPosition({p.x + step.x, 0, p.z + step.z});
        // A direction shorter than 0.01 (1e-4 squared) gives no usable heading, so the walker
        // keeps the one it has.
        if (to.sqrMagnitude() > 1e-4f) transform().setRotation(Quat::LookRotation(to));
    }

private:
    void Pick() {
        // Angle and radius make a floor point: angle 0 with radius 10 gives {10, 0, 0}. The radius
        // of 3 to 18 keeps targets off the middle, where the sparks rise, though a walk between
        // two targets may still cross it.
        const float a = Random::Range(0.0f, 2 * kPi);
        const float r = Random::Range(3.0f, 18.0f);
        target_ = {std::cos(a) * r, 0, std::sin(a) * r};
    }
    Vec3 target_;
};

class Spinner : public Component {
protected:
    // 120 degrees a second is a full turn in three seconds; the world axis keeps the spin upright
    // however the object is tilted.
    void OnUpdate() override { transform().Rotate(Vec3::up(), 120 * Time::deltaTime(), Space::World); }
};

// The camera circles the arena slowly, looking at its centre.
class Orbit : public Component {
protected:
    void OnUpdate() override {
        // 6 degrees a second, so one round takes a minute. The position is worked out afresh from
        // the angle, which keeps the height at 14 and the distance from the axis at 22 without
        // drift.
        angle_ += Time::deltaTime() * 6;
        const Quat q = Quat::AngleAxis(angle_, Vec3::up());
        transform().setPosition(q * Vec3{0, 14, -22});
        transform().LookAt(Vec3{0, 0, 0});
    }

private:
    float angle_ = 0;
};

std::shared_ptr<Material> Paint(const char* name, Color c, bool grid = false) {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    if (grid) m->EnableKeyword("_GRID");
    return m;
}

// The anchor serves as pivot too, so the offset runs from a point of the canvas to the same point
// of the label: {1, 0} with {-16, 12} sets the label's lower right corner 16 left of and 12 above
// the canvas's. The box height follows the font, 102.4 for size 64.
SceneObject& Label(Engine& e, SceneObject& canvas, const std::string& text, int size, Vec2 anchor,
                   Vec2 offset, TextAlignment align, Color color) {
    auto& o = e.CreateObject("Label", &canvas.transform());
    auto& r = o.AddComponent<RectTransform>();
    r.setAnchors(anchor, anchor);
    r.setPivot(anchor);
    r.setSizeDelta({900, static_cast<float>(size) * 1.6f});
    r.setAnchoredPosition(offset);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    return o;
}

void Build(Scene&) {
    Engine& e = Engine::Current();
    auto& camObj = e.CreateObject("Main Camera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.isMainCamera = true;
    cam.fieldOfView = 50;
    cam.backgroundColor = {0.72f, 0.8f, 0.87f};
    camObj.AddComponent<Orbit>();

    auto& sun = e.CreateObject("Sun").AddComponent<Light>();
    sun.transform().setRotation(Quat::Euler(55, -35, 0));
    sun.intensity = 1.05f;

    auto& ground = e.CreateObject("Ground").AddComponent<MeshRenderer>();
    ground.mesh = std::make_shared<Mesh>(MeshBuilder::Plane(120, 120, 1));
    ground.setSharedMaterial(Paint("Ground", {0.55f, 0.62f, 0.5f}, true));

    // Made once outside the loop: the walkers share one mesh and two materials, so changing either
    // material later recolours everyone who wears it.
    auto red = Paint("Enemy", {0.85f, 0.25f, 0.22f});
    auto blue = Paint("Hero", {0.2f, 0.45f, 0.9f});
    auto mesh = Stickman::CreateMesh();
    for (int i = 0; i < 48; ++i) {
        SceneObject& w = Stickman::Build(e, nullptr, i == 0 ? blue : red, mesh);
        w.setName(i == 0 ? "Hero" : "Walker");
        // Everyone starts on a circle of radius 12, inside the 3 to 18 band that Wanderer picks
        // its targets from.
        const float a = Random::Range(0.0f, 2 * kPi);
        w.transform().setPosition({std::cos(a) * 12, 0, std::sin(a) * 12});
        w.transform().setLocalScale(Vec3::one() * (i == 0 ? 1.2f : 1.0f));
        Animator& anim = StickmanAnimation::AddAnimators(w, false);
        anim.SetBool("IsPause", false);
        // Wanderer moves the transform and never touches the animator, so the walk has to be
        // triggered here.
        anim.SetTrigger("Walk");
        w.AddComponent<Wanderer>().speed = Random::Range(1.5f, 3.0f);
    }
    auto gem = std::make_shared<Mesh>(MeshBuilder::Octahedron(0.35f));
    auto cyan = Paint("Gem", {0.3f, 0.85f, 0.95f});
    // The keyword and the emission colour go together: one turns the glow on, the other says how
    // strong it is.
    cyan->EnableKeyword(Material::kEmissionKeyword);
    cyan->SetColor(Material::kEmissionColor, {0.05f, 0.2f, 0.25f});
    for (int i = 0; i < 40; ++i) {
        auto& g = e.CreateObject("Gem");
        auto& r = g.AddComponent<MeshRenderer>();
        r.mesh = gem;
        r.setSharedMaterial(cyan);
        g.transform().setPosition({Random::Range(-20.0f, 20.0f), 0.5f, Random::Range(-20.0f, 20.0f)});
        g.AddComponent<Spinner>();
    }

    for (int i = 0; i < 14; ++i) {
        auto& pool = e.CreateObject("Blood").AddComponent<Decal>();
        pool.size = Random::Range(0.8f, 2.2f);
        pool.transform().setPosition({Random::Range(-16.0f, 16.0f), 0, Random::Range(-16.0f, 16.0f)});
        pool.transform().setRotation(Quat::Euler(0, Random::Range(0.0f, 360.0f), 0));
    }
    auto& fountain = e.CreateObject("Sparks");
    // Tips the emitter by a quarter turn so the cone's axis stands upright instead of lying along
    // the floor.
    fountain.transform().setRotation(Quat::Euler(-90, 0, 0));
    auto& ps = fountain.AddComponent<ParticleSystem>();
    ps.startSpeed = FloatRange(6.0f, 9.0f);
    ps.startLifetime = FloatRange(1.2f, 1.8f);
    ps.startSize = FloatRange(0.25f, 0.45f);
    ps.startColor = ColorRange(Color{1.0f, 0.85f, 0.3f, 1}, Color{1.0f, 0.5f, 0.1f, 1});
    ps.gravityModifier = 1.0f;
    ps.simulationSpace = ParticleSimulationSpace::World;
    // With lifetimes of 1.2 to 1.8 seconds, 60 a second settles at roughly 72 to 108 live
    // particles.
    ps.emission.rateOverTime = 60;
    ps.shape.type = ParticleShapeType::Cone;
    ps.shape.angle = 18;
    ps.shape.radius = 0.2f;
    ps.material = std::make_shared<Material>("Sparks");
    ps.material->EnableKeyword("_ADDITIVE");

    auto& canvasObj = e.CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    Label(e, canvasObj, "ARENA", 64, {0.5f, 1}, {0, -24}, TextAlignment::UpperCenter, {1, 1, 1, 1});
    Label(e, canvasObj, "engine preview: the run arrives with the game", 24, {0.5f, 1}, {0, -100},
          TextAlignment::UpperCenter, {1, 0.95f, 0.8f, 1});
    Label(e, canvasObj, "F3 frame stats", 18, {1, 0}, {-16, 12}, TextAlignment::LowerRight, {1, 1, 1, 0.85f});
}

}  // namespace

void RegisterPreviewScene(Engine& engine) {
    engine.RegisterScene("Preview", &Build);
}

std::string PreviewSummary(Engine& engine) {
    int objects = 0;
    engine.ForEachObject([&](SceneObject&) {
        ++objects;
        return true;
    });
    // The frame count is cast because %llu needs exactly an unsigned long long.
    return Format("preview: %d objects after %.1f s of play, %llu frames\n", objects, Time::time(),
                  static_cast<unsigned long long>(Time::frameCount()));
}

}  // namespace arena
