#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace eng {
namespace {

void ExpectVec(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST(Canvas, ScaleFactorAndSizeFollowTheScreenAndTheScaleMode) {
    struct Case {
        const char* what;
        CanvasScaleMode mode;
        float constant;
        float match;
        int w, h;
        float scale;
    };
    const Case cases[] = {
        {"one unit per pixel", CanvasScaleMode::ConstantPixelSize, 1, 0, 800, 600, 1},
        {"constant 2", CanvasScaleMode::ConstantPixelSize, 2, 0, 800, 600, 2},
        {"constant 0 is refused as 1", CanvasScaleMode::ConstantPixelSize, 0, 0, 800, 600, 1},
        {"twice the reference", CanvasScaleMode::ScaleWithScreenSize, 1, 0, 2560, 1440, 2},
        {"match width", CanvasScaleMode::ScaleWithScreenSize, 1, 0, 1280, 1440, 1},
        {"match height", CanvasScaleMode::ScaleWithScreenSize, 1, 1, 1280, 1440, 2},
        {"half way blends geometrically", CanvasScaleMode::ScaleWithScreenSize, 1, 0.5f, 1280, 1440,
         std::sqrt(2.0f)},
        {"smaller than the reference", CanvasScaleMode::ScaleWithScreenSize, 1, 0, 640, 360, 0.5f},
    };
    for (const Case& c : cases) {
        test::ScreenSize screen(c.w, c.h);
        test::TestScene scene;
        SceneObject& o = scene.Create("Canvas");
        auto& canvas = o.AddComponent<Canvas>();  // adds its RectTransform
        canvas.scaleMode = c.mode;
        canvas.constantScaleFactor = c.constant;
        canvas.matchWidthOrHeight = c.match;
        canvas.Refresh();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.what;
        UiRect r = canvas.rectTransform().rect();
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.w), 1e-2f) << c.what;
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.h), 1e-2f) << c.what;
        ExpectVec(o.transform().position(), {c.w * 0.5f, c.h * 0.5f, 0}, c.what);
        // The bottom-left corner of the canvas is the screen's origin.
        Vec3 corners[4];
        canvas.rectTransform().GetWorldCorners(corners);
        ExpectVec(corners[0], {0, 0, 0}, c.what);
        ExpectVec(corners[2], {static_cast<float>(c.w), static_cast<float>(c.h), 0}, c.what);
    }
}

TEST(RectTransform, AnchorsPivotSizeAndPositionPlaceTheRectangleInItsParent) {
    // The parent: 400 x 200 centred on an 800 x 600 screen, so its rectangle spans (200, 200) to
    // (600, 400) in screen pixels.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vec2 size;        // expected rect size
        Vec3 pivotWorld;  // expected world position (screen pixels)
        Vec3 bottomLeft;  // expected first world corner
    };
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {0, 0},
         {100, 50},
         {400, 300, 0},
         {350, 275, 0}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {100, 50},
         {210, 220, 0},
         {210, 220, 0}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-5, -5},
         {100, 50},
         {595, 395, 0},
         {495, 345, 0}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -20},
         {0, 0},
         {380, 180},
         {400, 300, 0},
         {210, 210, 0}},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 30}, {0, 0}, {400, 30}, {400, 400, 0}, {200, 370, 0}},
        {"partial anchors",
         {.25f, 0},
         {.75f, .5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {200, 100},
         {300, 200, 0},
         {300, 200, 0}},
    };
    test::ScreenSize screen(800, 600);
    test::TestScene scene;
    Canvas& canvas = test::MakeCanvas(scene);
    SceneObject& parentObj = scene.Create("Parent", &canvas.object());
    auto& parent = parentObj.AddComponent<RectTransform>();
    parent.setSizeDelta({400, 200});
    for (const Case& c : cases) {
        SceneObject& o = scene.Create(c.what, &parentObj);
        auto& rt = o.AddComponent<RectTransform>();
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setSizeDelta(c.sizeDelta);
        rt.setAnchoredPosition(c.anchored);
        EXPECT_EQ(rt.rect().size(), c.size) << c.what;
        ExpectVec(o.transform().position(), c.pivotWorld, c.what);
        Vec3 corners[4];
        rt.GetWorldCorners(corners);
        ExpectVec(corners[0], c.bottomLeft, c.what);
        EXPECT_EQ(rt.anchoredPosition(), c.anchored) << c.what;
    }
}

TEST(RectTransform, CanvasScaleTurnsUnitsIntoPixelsAndResizesReLayTheChildren) {
    test::ScreenSize screen(800, 600);
    test::TestScene scene;
    scene.engine().AddSystem<UiSystem>();
    Canvas& canvas = test::MakeCanvas(scene);
    canvas.constantScaleFactor = 2;
    canvas.Refresh();
    // A circle of height 100 units, 50 units right of the centre, and a badge in the top-right
    // corner of the canvas.
    SceneObject& circle = scene.Create("Circle", &canvas.object());
    auto& rt = circle.AddComponent<RectTransform>();
    rt.setSizeDelta({100, 100});
    rt.setAnchoredPosition({50, 0});
    ExpectVec(circle.transform().position(), {500, 300, 0}, "scaled offset");
    // Half the height through the transform, as the joystick measures its radius: canvas scale included.
    Vec3 radius = circle.transform().TransformVector(Vec3::up() * (rt.rect().height * 0.5f));
    EXPECT_FLOAT_EQ(radius.magnitude(), 100.0f);

    SceneObject& badge = scene.Create("Badge", &canvas.object());
    auto& b = badge.AddComponent<RectTransform>();
    b.setAnchors({1, 1}, {1, 1});
    b.setPivot({1, 1});
    b.setSizeDelta({20, 20});
    b.setAnchoredPosition({0, 0});
    ExpectVec(badge.transform().position(), {800, 600, 0}, "corner");

    // A new screen size reaches the canvas at the next frame; the badge follows its corner.
    Screen::SetSize(1000, 500);
    scene.Step();
    ExpectVec(badge.transform().position(), {1000, 500, 0}, "corner after resize");
    ExpectVec(circle.transform().position(), {600, 250, 0}, "centred child after resize");

    // Growing a parent moves children anchored to its edges; their anchored positions stay.
    auto& child = test::MakeRect(scene, circle, "Dot", {5, 5}, {10, 10});
    rt.setSizeDelta({200, 100});
    EXPECT_EQ(child.anchoredPosition(), (Vec2{5, 5}));
    ExpectVec(child.transform().position(), {600 - 200 + 10, 250 - 100 + 10, 0}, "edge child");
}

TEST(RectTransform, WritingTheTransformDirectlyIsHonoured) {
    test::ScreenSize screen(800, 600);
    test::TestScene scene;
    Canvas& canvas = test::MakeCanvas(scene);
    SceneObject& knob = scene.Create("Knob", &canvas.object());
    auto& rt = knob.AddComponent<RectTransform>();
    // The joystick writes the knob's world position in screen pixels during a drag...
    knob.transform().setPosition({460, 340, 0});
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{60, 40}));
    // ...and resets its anchored position at the end.
    rt.setAnchoredPosition({0, 0});
    ExpectVec(knob.transform().position(), {400, 300, 0}, "reset");
    // The 3D form keeps the local z.
    rt.setAnchoredPosition3D({1, 2, 3});
    EXPECT_EQ(rt.anchoredPosition3D(), (Vec3{1, 2, 3}));

    // Re-parenting with the world pose kept leaves the rectangle where it was on the screen.
    SceneObject& panel = test::MakeRect(scene, canvas.object(), "Panel", {100, 100}, {200, 200}).object();
    knob.transform().SetParent(&panel.transform(), true);
    ExpectVec(knob.transform().position(), {401, 302, 3}, "re-parented");
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{401 - 200, 302 - 200}));
}

TEST(RectTransform, ScreenPointsConvertIntoLocalPointsThroughRotation) {
    test::ScreenSize screen(800, 600);
    test::TestScene scene;
    Canvas& canvas = test::MakeCanvas(scene);
    SceneObject& o = scene.Create("Wheel", &canvas.object());
    auto& rt = o.AddComponent<RectTransform>();
    rt.setSizeDelta({100, 40});
    Vec2 local;
    ASSERT_TRUE(rt.ScreenPointToLocalPoint({430, 310}, local));
    EXPECT_NEAR(local.x, 30, 1e-4f);
    EXPECT_NEAR(local.y, 10, 1e-4f);

    // Turned 90 degrees about the screen normal: the long side now runs up the screen.
    rt.setLocalRotation(Quat::Euler(0, 0, 90));
    Vec3 localUp = o.transform().InverseTransformDirection(Vec3::up());
    ASSERT_TRUE(rt.ScreenPointToLocalPoint({400, 330}, local));
    EXPECT_NEAR(local.x, localUp.x * 30, 1e-3f);
    EXPECT_NEAR(local.y, localUp.y * 30, 1e-3f);
    EXPECT_NEAR(std::fabs(local.x), 30, 1e-3f);
    EXPECT_TRUE(rt.ContainsScreenPoint({400, 330}));   // 30 along the 100-unit side: inside
    EXPECT_FALSE(rt.ContainsScreenPoint({430, 300}));  // 30 across the 40-unit side: outside

    // Tilted on edge to the screen: no answer, and the output is left alone.
    rt.setLocalRotation(Quat::Euler(0, 90, 0));
    local = {7, 7};
    EXPECT_FALSE(rt.ScreenPointToLocalPoint({400, 300}, local));
    EXPECT_EQ(local, (Vec2{7, 7}));
}

TEST(RectTransform, InstancesOfATemplateLayOutAgainstTheirNewParent) {
    test::ScreenSize screen(800, 600);
    test::TestScene scene;
    Canvas& canvas = test::MakeCanvas(scene);
    ObjectTemplate tmpl("Badge");
    auto& proto = tmpl.root().AddComponent<RectTransform>();
    proto.setAnchors({1, 1}, {1, 1});
    proto.setPivot({1, 1});
    proto.setSizeDelta({20, 20});
    proto.setAnchoredPosition({-4, -4});
    tmpl.root().AddComponent<Image>().setFillAmount(0.5f);

    SceneObject& panel = test::MakeRect(scene, canvas.object(), "Panel", {100, 100}, {200, 100}).object();
    SceneObject* copy = scene.engine().Instantiate(tmpl, &panel.transform());
    ASSERT_NE(copy, nullptr);
    auto* rt = copy->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{-4, -4}));
    ExpectVec(copy->transform().position(), {296, 196, 0}, "top-right of the panel");
    EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->fillAmount(), 0.5f);
}

TEST(Image, FillAmountIsKeptWithinZeroAndOne) {
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0},
                 {0, 0},
                 {0.3f, 0.3f},
                 {1, 1},
                 {1.7f, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 1}};
    test::TestScene scene;
    auto& image = scene.Spawn<Image>();
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    for (const auto& c : cases) {
        image.setFillAmount(c.in);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
    }
}

TEST(RectTransform, ANewRectangleStartsAtItsAnchorsWhateverItsParentsPivot) {
    test::ScreenSize screen(800, 600);
    test::TestScene scene;
    Canvas& canvas = test::MakeCanvas(scene);
    // A bar hung from the top-left corner by its own top-left corner...
    SceneObject& bar = scene.Create("Bar", &canvas.object());
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.setAnchors({0, 1}, {0, 1});
    barRect.setPivot({0, 1});
    barRect.setSizeDelta({260, 20});
    // ...and its fill, stretched over it with a margin, never given an anchored position.
    SceneObject& fill = scene.Create("Fill", &bar);
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.setAnchors({0, 0}, {1, 1});
    fillRect.setSizeDelta({-6, -6});
    EXPECT_EQ(fillRect.anchoredPosition(), (Vec2{0, 0}));
    Vec3 corners[4];
    fillRect.GetWorldCorners(corners);
    ExpectVec(corners[0], {3, 583, 0}, "fill bottom-left");
    ExpectVec(corners[2], {257, 597, 0}, "fill top-right");

    // An object placed before it got its rectangle moves to the rectangle's anchors.
    SceneObject& placed = scene.Create("Placed", &canvas.object());
    placed.transform().setLocalPosition({70, 80, 0});
    placed.AddComponent<RectTransform>();
    ExpectVec(placed.transform().position(), {400, 300, 0}, "centre anchors");
}

}  // namespace
}  // namespace eng
