// The input components load from a content file by their names, wire their events there, and survive
// a write-back; template copies are independent avatars.
#include <gtest/gtest.h>

#include "avatar/AvatarTypes.h"
#include "avatar/input/AvatarOverallInput.h"
#include "avatar/input/InputHubController.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "tests/avatar/input/InputRig.h"

namespace avatar_test {
namespace {

// Event targets and hub sources are given as paths from the template's root, so renaming or moving
// an object here means changing each path to it. The lamp starts inactive so that an event
// lighting it is visible. "Move" turns normalizing off and doubles the vertical axis, which lets
// the test see the raw values.
constexpr const char* kHero = R"({"kind": "template", "root": {
  "name": "Hero",
  "components": [{"type": "AvatarOverallInput", "fields": {"Inputs": [
    {"key": "Jump", "value": {"Type": "Button",
      "OnPress": [{"object": "Hero/Lamp", "method": "SetActive", "args": [true]}],
      "OnRelease": [{"object": "Hero/Lamp", "method": "SetActive", "args": [false]}]}},
    {"key": "Move", "value": {"Type": "Direction"}}]}}],
  "children": [
    {"name": "Lamp", "active": false},
    {"name": "Rig", "components": [{"type": "PlayerCameraController", "fields": {"PlayerIndex": 0}}],
     "children": [{"name": "Layout", "components": [{"type": "LayoutSwitchUI", "fields": {
        "OnGamepadInput": [{"object": "Hero/Lamp", "method": "SetActive", "args": [true]}]}}],
      "children": [
       {"name": "Jump", "components": [
          {"type": "InputHubController", "fields": {"Keyboard": {"object": "Hero/Rig/Layout/Jump/Keyboard"},
                                                    "Gamepad": {"object": "Hero/Rig/Layout/Jump/Gamepad"}}},
          {"type": "InputPostprocessController", "fields": {"AvatarInputName": "Jump"}}],
        "children": [
          {"name": "Keyboard", "components": [{"type": "MechanicalButtonController", "fields": {"Name": "Space"}}]},
          {"name": "Gamepad", "components": [{"type": "MechanicalButtonController", "fields": {"Name": "GamepadA"}}]}]},
       {"name": "Move", "components": [
          {"type": "InputHubController", "fields": {"Keyboard": {"object": "Hero/Rig/Layout/Move/Keyboard"}}},
          {"type": "InputPostprocessController", "fields": {"AvatarInputName": "Move", "NormalizeMagnitude": false}}],
        "children": [{"name": "Keyboard", "components": [{"type": "MechanicalDirection2DController", "fields": {
          "HorizontalNegativeName": "A", "HorizontalPositiveName": "D",
          "VerticalNegativeName": "S", "VerticalPositiveName": "W", "VerticalSensitivity": 2}}]}]}]}]}]}})";

// The avatar types must be registered before a template is read, because the text names its
// components by type.
struct Content : InputRig {
    eng::AssetLibrary library;
    Content() { RegisterAvatarTypes(); }
};

TEST(InputContent, AnAvatarRigLoadsByNameAndItsCopiesAreSeparateAvatars) {
    Content c;
    eng::TemplateRef hero = c.library.ReadTemplate(eng::Json::parse(kHero), "hero");
    ASSERT_NE(hero, nullptr) << c.library.lastError().ToString();
    // Both copies come from one template and use player index 0, so any link left between them
    // would show in the checks below.
    eng::SceneObject* a = c.scene.engine().Instantiate(*hero);
    eng::SceneObject* b = c.scene.engine().Instantiate(*hero);
    c.scene.Step();
    eng::SceneObject& lampA = a->transform().Find("Lamp")->object();
    eng::SceneObject& lampB = b->transform().Find("Lamp")->object();
    auto* avatarA = a->GetComponent<AvatarOverallInput>();
    // Nothing sets this directly: the PlayerCameraController on the child "Rig" found the avatar
    // above it and took control.
    ASSERT_TRUE(avatarA->HasPlayer());

    c.input.KeyDown("Space");
    c.input.KeyDown("D");
    c.input.KeyDown("W");
    c.scene.Step();
    EXPECT_TRUE(lampA.activeSelf());  // both rigs read the same keyboard, each lights its own lamp
    EXPECT_TRUE(lampB.activeSelf());
    // D gives 1 on the horizontal axis, and W gives 1 times the sensitivity of 2 on the vertical.
    // With normalizing on, the length of about 2.24 would not survive.
    EXPECT_EQ(avatarA->inputs().Find("Move")->Direction, eng::Vec2(1, 2));
    // Releasing the key runs OnRelease, which turns the lamp off. That also readies the gamepad
    // check: the lamp has to be lit anew to pass.
    c.input.KeyUp("Space");
    c.scene.Step();
    EXPECT_FALSE(lampA.activeSelf());

    c.input.GamepadButtonDown(eng::GamepadButton::A);  // the layout's gamepad event lights it too
    c.scene.Step();
    EXPECT_EQ(
        a->transform().Find("Rig/Layout/Jump")->object().GetComponent<InputHubController>()->inputMode(),
        InputHubController::Mode::Gamepad);
    EXPECT_TRUE(lampA.activeSelf());
    // Had the events kept pointing at the template's objects, its own lamp would have been
    // switched on.
    EXPECT_FALSE(hero->root().transform().Find("Lamp")->object().activeSelf());  // the template is untouched
}

TEST(InputContent, TheRigWrittenBackReadsAgainTheSame) {
    Content c;
    eng::TemplateRef hero = c.library.ReadTemplate(eng::Json::parse(kHero), "hero");
    ASSERT_NE(hero, nullptr) << c.library.lastError().ToString();
    eng::ContentError error;
    std::optional<eng::Json> written = eng::ContentWriter::WriteTemplate(*hero, c.library, &error);
    ASSERT_TRUE(written) << error.ToString();
    eng::TemplateRef again = c.library.ReadTemplate(*written, "again");
    ASSERT_NE(again, nullptr) << c.library.lastError().ToString();
    // Compares the second write with the first, not with kHero, whose spacing and choice of
    // written fields need not match what the writer produces. Anything lost or altered in reading
    // back shows up as a difference between the two dumps.
    EXPECT_EQ(eng::ContentWriter::WriteTemplate(*again, c.library, &error)->dump(), written->dump());
}

TEST(InputContent, AnUnknownFieldIsRefusedWithItsName) {
    Content c;
    std::string text = kHero;
    // The 25 is the exact length of the text being replaced, quotes included, so the result is
    // still valid JSON and only the field name is wrong. If that spot in kHero is reworded, find()
    // returns npos and replace() throws std::out_of_range; change both together.
    text.replace(text.find("\"AvatarInputName\": \"Jump\""), 25, "\"AvatarInput\": \"Jump\"");
    EXPECT_EQ(c.library.ReadTemplate(eng::Json::parse(text), "hero"), nullptr);
    // A null result alone could have another cause, so the message must also contain the field's
    // name.
    EXPECT_NE(c.library.lastError().ToString().find("AvatarInput"), std::string::npos)
        << c.library.lastError().ToString();
}

}  // namespace
}  // namespace avatar_test
