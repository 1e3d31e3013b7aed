#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace eng {
namespace {

using test::EventRecorder;
using test::MakeImage;

// A full-screen panel with a knob drawn above it (a later sibling), both recording their events.
struct PanelAndKnob {
    test::ScreenSize screen{800, 600};
    test::TestScene scene;
    std::string log;
    UiSystem& ui = scene.engine().AddSystem<UiSystem>();
    Canvas& canvas = test::MakeCanvas(scene);
    SceneObject& panel = MakeImage(scene, canvas.object(), "Panel", {0, 0}, {800, 600});
    SceneObject& knob = MakeImage(scene, canvas.object(), "Knob", {100, 100}, {100, 100});

    PanelAndKnob() {
        panel.AddComponent<EventRecorder>(&log);
        knob.AddComponent<EventRecorder>(&log);
    }
};

TEST(PointerRouting, DownDragUpReachOnlyTheTopmostRaycastTarget) {
    PanelAndKnob f;
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerMove(-1, {170, 150});
    f.ui.PointerMove(-1, {175, 160});
    f.ui.PointerUp(-1, {175, 160});
    EXPECT_EQ(f.log,
              "Knob:down Knob:begin(170,150 d20,0) Knob:drag(170,150 d20,0) Knob:drag(175,160 d5,10) "
              "Knob:up Knob:click Knob:end(175,160 d0,0) ");

    // Outside the knob the panel below gets the press.
    f.log.clear();
    f.ui.PointerDown(-1, {500, 500});
    f.ui.PointerUp(-1, {500, 500});
    EXPECT_EQ(f.log, "Panel:down Panel:up Panel:click ");

    // A knob that is no raycast target, or is inactive, lets the press through to the panel.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) f.knob.GetComponent<Image>()->raycastTarget = false;
        if (pass == 1) {
            f.knob.GetComponent<Image>()->raycastTarget = true;
            f.knob.SetActive(false);
        }
        f.log.clear();
        f.ui.PointerDown(-1, {150, 150});
        f.ui.PointerUp(-1, {150, 150});
        EXPECT_EQ(f.log, "Panel:down Panel:up Panel:click ") << "pass " << pass;
    }
}

TEST(PointerRouting, ATransparentImageStillReceivesAndALabelDoesNotBlock) {
    PanelAndKnob f;
    f.knob.GetComponent<Image>()->color = Color::clear();
    // A label drawn over the knob: labels are no raycast targets unless asked.
    RectTransform& label = test::MakeRect(f.scene, f.canvas.object(), "Label", {100, 100}, {100, 100});
    label.object().AddComponent<Text>().text = "Go";
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerUp(-1, {150, 150});
    EXPECT_EQ(f.log, "Knob:down Knob:up Knob:click ");
}

TEST(PointerRouting, HandlersAreFoundByClimbingToTheFirstAncestorHandlingEachKind) {
    PanelAndKnob f;
    // An icon without handlers inside the knob: the knob handles its events.
    SceneObject& icon = MakeImage(f.scene, f.knob, "Icon", {10, 10}, {20, 20});
    f.ui.PointerDown(-1, {115, 115});
    f.ui.PointerUp(-1, {115, 115});
    EXPECT_EQ(f.log, "Knob:down Knob:up Knob:click ");

    // A button on the icon takes the click; down, up and drags still climb to the knob.
    auto& button = icon.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    f.log.clear();
    f.ui.PointerDown(-1, {115, 115});
    f.ui.PointerMove(-1, {135, 115});
    f.ui.PointerUp(-1, {115, 115});
    EXPECT_EQ(f.log,
              "Knob:down Knob:begin(135,115 d20,0) Knob:drag(135,115 d20,0) Knob:drag(115,115 d-20,0) "
              "Knob:up Knob:end(115,115 d0,0) ");
    EXPECT_EQ(clicks, 1);

    // A button that is not interactable swallows the click without calling its listeners.
    button.interactable = false;
    f.log.clear();
    f.ui.PointerDown(-1, {115, 115});
    f.ui.PointerUp(-1, {115, 115});
    EXPECT_EQ(f.log, "Knob:down Knob:up ");
    EXPECT_EQ(clicks, 1);

    // A disabled handler does not count, and the panel is a sibling, not an ancestor: nothing
    // receives the down and up.
    f.knob.GetComponent<EventRecorder>()->setEnabled(false);
    f.log.clear();
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerUp(-1, {150, 150});
    EXPECT_EQ(f.log, "");
}

TEST(PointerRouting, ClickOnlyWhenReleasedOverTheElementThatWasPressed) {
    PanelAndKnob f;
    MakeImage(f.scene, f.knob, "Icon", {10, 10}, {20, 20});  // part of the knob
    struct Case {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        const char* expected;
    };
    const Case cases[] = {
        {"released on the panel", {150, 150}, {{500, 500}}, {500, 500}, "Knob:up Knob:end(500,500 d0,0) "},
        {"pressed on the panel, released on the knob",
         {500, 500},
         {{150, 150}},
         {150, 150},
         "Panel:up Panel:end(150,150 d0,0) "},
        {"out and back in",
         {150, 150},
         {{500, 500}, {150, 150}},
         {150, 150},
         "Knob:up Knob:click Knob:end(150,150 d0,0) "},
        {"released on a child of the knob",
         {150, 150},
         {{115, 115}},
         {115, 115},
         "Knob:up Knob:click Knob:end(115,115 d0,0) "},
    };
    for (const Case& c : cases) {
        f.ui.PointerDown(-1, c.down);
        for (Vec2 m : c.moves) f.ui.PointerMove(-1, m);
        f.log.clear();  // only what happens at the release
        f.ui.PointerUp(-1, c.up);
        EXPECT_EQ(f.log, c.expected) << c.what;
        f.log.clear();
    }
}

TEST(PointerRouting, DragBeginsOnlyOnceThePointerMovedTheThreshold) {
    PanelAndKnob f;
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerMove(-1, {156, 150});
    f.ui.PointerMove(-1, {150, 159.5f});  // 9.5 px from the press
    EXPECT_EQ(f.log, "Knob:down ");
    f.ui.PointerMove(-1, {150, 160});  // exactly 10 px
    EXPECT_EQ(f.log, "Knob:down Knob:begin(150,160 d0,0.5) Knob:drag(150,160 d0,0.5) ");
    f.ui.PointerUp(-1, {150, 160});

    // A tap that never passes the threshold gives no drag events at all.
    f.ui.dragThreshold = 30;
    f.log.clear();
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerMove(-1, {170, 150});
    f.ui.PointerUp(-1, {170, 150});
    EXPECT_EQ(f.log, "Knob:down Knob:up Knob:click ");
}

TEST(PointerRouting, TwoPointersAtOnceAreRoutedIndependently) {
    PanelAndKnob f;
    f.ui.PointerDown(3, {150, 150});  // finger 3 on the knob
    f.ui.PointerDown(7, {600, 400});  // finger 7 on the panel
    f.ui.PointerMove(7, {620, 400});
    f.ui.PointerMove(3, {150, 180});
    f.ui.PointerUp(7, {620, 400});
    f.ui.PointerMove(3, {150, 190});
    f.ui.PointerUp(3, {150, 190});
    EXPECT_EQ(f.log,
              "Knob:down#3 Panel:down#7 Panel:begin#7(620,400 d20,0) Panel:drag#7(620,400 d20,0) "
              "Knob:begin#3(150,180 d0,30) Knob:drag#3(150,180 d0,30) Panel:up#7 Panel:click#7 "
              "Panel:end#7(620,400 d0,0) Knob:drag#3(150,190 d0,10) Knob:up#3 Knob:click#3 "
              "Knob:end#3(150,190 d0,0) ");
    EXPECT_FALSE(f.ui.IsPointerDown(3));
    EXPECT_FALSE(f.ui.IsPointerDown(7));
}

TEST(PointerRouting, CancelledPointerEndsTheDragWithoutAClick) {
    PanelAndKnob f;
    f.ui.PointerDown(1, {150, 150});
    f.ui.PointerMove(1, {150, 180});
    f.log.clear();
    f.ui.PointerCancel(1);
    EXPECT_EQ(f.log, "Knob:up#1 Knob:end#1(150,180 d0,0) ");
}

TEST(PointerRouting, RelayHandlesOnlyTheKindsItHasEntriesFor) {
    PanelAndKnob f;
    SceneObject& button = MakeImage(f.scene, f.knob, "TouchButton", {0, 0}, {50, 50});
    auto& relay = button.AddComponent<PointerEventRelay>();
    bool pressed = false;
    relay.AddEntry(PointerEventKind::PointerDown, [&](const PointerEventData&) { pressed = true; });
    CallbackId upId =
        relay.AddEntry(PointerEventKind::PointerUp, [&](const PointerEventData&) { pressed = false; });

    f.ui.PointerDown(-1, {110, 110});
    EXPECT_TRUE(pressed);
    f.ui.PointerUp(-1, {110, 110});
    EXPECT_FALSE(pressed);
    // Click and drag kinds have no entries: they climb past the relay to the knob.
    EXPECT_EQ(f.log, "Knob:click ");

    // Without its up entry, the up climbs to the knob too.
    relay.RemoveEntry(PointerEventKind::PointerUp, upId);
    f.log.clear();
    f.ui.PointerDown(-1, {110, 110});
    f.ui.PointerUp(-1, {110, 110});
    EXPECT_EQ(f.log, "Knob:up Knob:click ");
    EXPECT_TRUE(pressed);
}

TEST(PointerRouting, AHandlerDestroyingItsObjectStopsLaterEventsToIt) {
    PanelAndKnob f;
    auto& b = f.knob.AddComponent<Button>();
    b.onClick.Add([&] { Destroy(f.knob); });
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerMove(-1, {150, 180});
    f.ui.PointerUp(-1, {150, 180});
    // The recorder sits before the button on the knob: it hears the click, then the knob goes and
    // gets no end of drag.
    EXPECT_EQ(f.log, "Knob:down Knob:begin(150,180 d0,30) Knob:drag(150,180 d0,30) Knob:up Knob:click ");
    f.scene.Step();
    f.log.clear();
    f.ui.PointerDown(-1, {150, 150});
    f.ui.PointerUp(-1, {150, 150});
    EXPECT_EQ(f.log, "Panel:down Panel:up Panel:click ");
}

TEST(PointerRouting, TouchesAndMouseFedToInputArriveAtTheNextFrame) {
    PanelAndKnob f;
    Input& input = f.scene.engine().AddSystem<Input>();
    // Added after the UI system on purpose: the UI pass makes sure input is current itself.
    input.TouchDown(4, {150, 150});
    EXPECT_EQ(f.log, "");
    f.scene.Step();
    EXPECT_EQ(f.log, "Knob:down#4 ");
    input.TouchMove(4, {150, 200});
    f.scene.Step();
    f.scene.Step();  // stationary: nothing
    input.TouchUp(4, {150, 200});
    f.scene.Step();
    EXPECT_EQ(f.log,
              "Knob:down#4 Knob:begin#4(150,200 d0,50) Knob:drag#4(150,200 d0,50) Knob:up#4 Knob:click#4 "
              "Knob:end#4(150,200 d0,0) ");

    // A tap shorter than a frame is still a press and a click, one frame apart.
    f.log.clear();
    input.TouchDown(5, {500, 500});
    input.TouchUp(5, {500, 500});
    f.scene.Step();
    EXPECT_EQ(f.log, "Panel:down#5 ");
    f.scene.Step();
    EXPECT_EQ(f.log, "Panel:down#5 Panel:up#5 Panel:click#5 ");

    // The device mouse is pointer -1; the mouse simulated from touches is never routed twice.
    f.log.clear();
    input.MouseMoveTo({150, 150});
    input.MouseButtonDown(0);
    f.scene.Step();
    input.MouseMoveTo({150, 170});
    f.scene.Step();
    input.MouseButtonUp(0);
    f.scene.Step();
    EXPECT_EQ(f.log,
              "Knob:down Knob:begin(150,170 d0,20) Knob:drag(150,170 d0,20) Knob:up Knob:click "
              "Knob:end(150,170 d0,0) ");

    // Focus lost while the mouse is held: the press is cancelled, no click.
    f.log.clear();
    input.MouseButtonDown(0);
    f.scene.Step();
    input.ReleaseAll();
    f.scene.Step();
    EXPECT_EQ(f.log, "Knob:down Knob:up ");
}

TEST(PointerRouting, PointerPositionFollowsThePointerDrivingTheLatestDrag) {
    PanelAndKnob f;
    Input& input = f.scene.engine().AddSystem<Input>();
    input.TouchDown(1, {600, 400});  // first finger: the primary touch
    f.scene.Step();
    EXPECT_EQ(input.pointerPosition(), (Vec2{600, 400}));
    input.TouchDown(2, {150, 150});
    f.scene.Step();
    EXPECT_EQ(input.pointerPosition(), (Vec2{150, 150}));  // the latest press
    input.TouchMove(2, {150, 190});
    f.scene.Step();
    EXPECT_EQ(input.pointerPosition(), (Vec2{150, 190}));  // finger 2 drags the knob
    input.TouchMove(1, {605, 400});                        // finger 1 moves, below the drag threshold
    input.TouchMove(2, {150, 200});
    f.scene.Step();
    EXPECT_EQ(input.pointerPosition(), (Vec2{150, 200}));
    input.TouchUp(2, {150, 200});
    f.scene.Step();
    EXPECT_EQ(input.pointerPosition(), (Vec2{605, 400}));  // finger 1 is still down

    // Events injected straight into the UI also move the pointer position.
    input.TouchUp(1, {605, 400});
    f.scene.Step();
    f.scene.Step();
    f.ui.PointerDown(-1, {300, 300});
    EXPECT_EQ(input.pointerPosition(), (Vec2{300, 300}));
    f.ui.PointerUp(-1, {300, 300});
}

TEST(Slider, PointerSetsTheValueAlongItsRectangleAndNotifiesChanges) {
    PanelAndKnob f;
    SceneObject& bar = MakeImage(f.scene, f.canvas.object(), "Bar", {200, 500}, {400, 40});
    auto& slider = bar.AddComponent<Slider>();
    RectTransform& fill = test::MakeRect(f.scene, bar, "Fill", {0, 0}, {0, 0});
    slider.fillRect = &fill;
    std::vector<float> seen;
    slider.onValueChanged.Add([&](float v) { seen.push_back(v); });

    f.ui.PointerDown(-1, {300, 520});  // a quarter along
    f.ui.PointerMove(-1, {900, 520});  // far past the end
    f.ui.PointerUp(-1, {900, 520});
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);

    slider.setValue(-3);  // clamped to the minimum
    slider.setValue(0);   // no change, no call
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(fill.rect().width, 200.0f);
}

}  // namespace
}  // namespace eng
