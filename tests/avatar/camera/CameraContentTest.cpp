// An avatar's camera rig loads from a content file by its names, with the modes' pivot pointing
// into each copy, and mode events wired to scene objects.
#include <gtest/gtest.h>

#include "avatar/camera/ConfigurationEventController.h"
#include "engine/assets/AssetLibrary.h"
#include "tests/avatar/camera/CameraRig.h"

namespace avatar_test {
namespace {

// Origin and Event name their targets by paths such as Hero/Head, which must resolve inside each
// copy. Lamp starts inactive so that the Orbit event has a visible effect, and Orbit's fields
// cover a number, enum names and a vector.
constexpr const char* kHero = R"({"kind": "template", "root": {
  "name": "Hero",
  "components": [
    {"type": "AvatarOverallInput", "fields": {"Inputs": [{"key": "ViewDelta", "value": {"Type": "Direction"}}]}},
    {"type": "CameraCollisionController"},
    {"type": "CameraViewConfiguration", "fields": {"Configurations": [
      {"key": "First", "value": {"IsInSelectionCycle": true, "Origin": {"object": "Hero/Head"}}},
      {"key": "Orbit", "value": {"IsInSelectionCycle": true, "Origin": {"object": "Hero/Head"}, "Distance": 4,
        "Autofollow": "ZeroRotation", "OriginUpSource": "NegativePhysicsGravity", "YLimit": [-30, 60]}}]}},
    {"type": "ConfigurationEventController", "fields": {
      "Configuration": {"object": "Hero", "component": "CameraViewConfiguration"},
      "ModeEvents": [{"name": "Orbit", "Event": [{"object": "Hero/Lamp", "method": "SetActive", "args": [true]}]}]}}],
  "children": [
    {"name": "Head", "transform": {"localPosition": [0, 1.5, 0]}},
    {"name": "Lamp", "active": false},
    {"name": "Rig", "components": [{"type": "CameraViewController"}, {"type": "PlayerCameraController"}],
     "children": [{"name": "Eye", "components": [{"type": "Camera"}]}]}]}})";

// Two copies of one template stand at different places; only the first changes mode, so any state
// or reference shared between them shows up in the second.
TEST(CameraContent, ARigLoadsByNameAndEachCopyPivotsOnItsOwnHead) {
    CameraRig r;
    eng::AssetLibrary library;
    eng::TemplateRef hero = library.ReadTemplate(eng::Json::parse(kHero), "hero");
    // Stops the test here, since the template is dereferenced next.
    ASSERT_NE(hero, nullptr) << library.lastError().ToString();
    eng::SceneObject* a = r.scene.engine().Instantiate(*hero, {10, 0, 0}, eng::Quat::identity());
    eng::SceneObject* b = r.scene.engine().Instantiate(*hero);
    r.scene.Step(2);

    auto* modesA = a->GetComponent<CameraViewConfiguration>();
    auto* viewA = a->transform().Find("Rig")->object().GetComponent<CameraViewController>();
    EXPECT_EQ(modesA->activeMode(), "First");
    ASSERT_NE(viewA->Mode, nullptr);
    // Compares the Transform itself, so a pivot still pointing at the template's Head or at the
    // other copy's would fail.
    EXPECT_EQ(viewA->Mode->Origin.get(), a->transform().Find("Head"));
    EXPECT_TRUE(a->GetComponent<AvatarOverallInput>()->HasPlayer());
    // Head has no x offset, so a camera following this copy sits at its spawn x of 10.
    EXPECT_NEAR(a->GetComponent<AvatarOverallInput>()->CameraPosition.x, 10, 1e-4);

    // First and Orbit are the two modes in the cycle, so one step from First lands on Orbit and
    // fires its event.
    modesA->SelectInCycle(true);
    EXPECT_EQ(viewA->Mode->Distance, 4);
    EXPECT_EQ(viewA->Mode->Autofollow, CameraConfiguration::AutofollowMode::ZeroRotation);
    EXPECT_EQ(viewA->Mode->YLimit, (eng::Vec2{-30, 60}));
    EXPECT_TRUE(a->transform().Find("Lamp")->object().activeSelf());
    // The second copy's lamp stays off and its mode stays First, which shows that the event target
    // and the active mode belong to each copy.
    EXPECT_FALSE(b->transform().Find("Lamp")->object().activeSelf());
    EXPECT_EQ(b->GetComponent<CameraViewConfiguration>()->activeMode(), "First");
}

}  // namespace
}  // namespace avatar_test
