/*
 * Turns a JSON document into an animator controller and checks it in two ways. The first test
 * plays the result on a real object, so the parsed states, clips, conditions and exit times have
 * to work together. The second spoils one value of the same document at a time and compares the
 * whole error text, which names the place of the fault. In both, clips given by name go through a
 * small resolver function, while clips given as objects are read in place.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

using nlohmann::json;

// The tests address this document by index: state 0 is Closed and 1 is Opened, and the parameters
// are Open, Slam and Angle in that order. Reordering entries breaks the paths in the case table. A
// condition without a mode is met when its parameter is set.
const char* kDoor = R"({
  "name": "Door",
  "defaultState": "Closed",
  "parameters": [{"name": "Open", "kind": "bool", "default": false},
                 {"name": "Slam", "kind": "trigger"},
                 {"name": "Angle", "kind": "float", "default": 0.5}],
  "states": [
    {"name": "Closed", "clip": "door/closed",
     "transitions": [{"to": "Opened", "conditions": [{"parameter": "Open"}], "duration": 0}]},
    {"name": "Opened", "clip": {"name": "open", "length": 1, "loop": true,
                                "tracks": [{"bone": "Leaf", "rotations": [{"t": 0, "euler": [0, 90, 0]}],
                                            "positions": [{"t": 0, "value": [0, 0, 1]}]}]},
     "transitions": [{"to": "Closed", "conditions": [{"parameter": "Open", "mode": "IfNot"}], "exitTime": 0.5}]}
  ],
  "anyState": [{"to": "Closed", "conditions": [{"parameter": "Slam"}], "duration": 0}]
})";

// A null result means the clip is unknown, and the reader turns it into an error at the place that
// named the clip.
ClipRef Resolve(const std::string& name) {
    if (name != "door/closed") return nullptr;
    auto c = std::make_shared<AnimationClip>("closed", 1.0f, true);
    c->AddRotationKey("Leaf", 0, Quat::identity());
    return c;
}

TEST(AnimationJson, ReadsAControllerThatDrivesAnAnimator) {
    std::string error;
    ControllerRef c = ReadAnimatorController(json::parse(kDoor), Resolve, error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(c->states.size(), 2u);
    EXPECT_FLOAT_EQ(c->parameters[2].defaultFloat, 0.5f);
    // An exit time applies to a transition just when the document gives one: Opened to Closed has
    // 0.5, Closed to Opened has none.
    ASSERT_TRUE(c->states[1].transitions[0].hasExitTime);
    EXPECT_FALSE(c->states[0].transitions[0].hasExitTime);

    test::TestScene scene;
    AnimationSystem::Install(scene.engine());
    SceneObject& door = scene.Create("Door");
    // The child's name has to match the "bone" of the clip's track, or the pose would not reach
    // it.
    Transform& leaf = scene.Create("Leaf", &door).transform();
    auto& anim = door.AddComponent<Animator>(c);
    anim.SetBool("Open", true);
    // The transition's duration is 0, so a single frame is enough to show the full pose of Opened.
    scene.Step();
    EXPECT_EQ(anim.currentStateName(), "Opened");
    EXPECT_NEAR(Quat::Angle(leaf.localRotation(), Quat::Euler(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(leaf.localPosition(), (Vec3{0, 0, 1}));
    // Open is still true, so the ordinary way back to Closed is blocked and the state can change
    // just through the any-state transition.
    anim.SetTrigger("Slam");
    scene.Step();
    EXPECT_EQ(anim.currentStateName(), "Closed");
}

TEST(AnimationJson, BrokenDocumentsAreRefusedNamingThePlace) {
    struct Case {
        const char* path;  // JSON pointer of the value to replace
        json value;
        std::string error;
    } cases[] = {
        {"/states/0/transitions/0/to", "Opne", "states[0].transitions[0].to: no state named 'Opne'"},
        {"/parameters/0/kind", "boolean",
         "parameters[0].kind: unknown kind 'boolean' (float, int, bool or trigger)"},
        {"/states/0/clip", "door/missing", "states[0].clip: no clip named 'door/missing'"},
        {"/states/1/clip/length", "long", "states[1].clip.length: expected a number"},
        {"/states/1/clip/tracks/0/rotations/0", json::object({{"t", 0}}),
         "states[1].clip.tracks[0].rotations[0]: needs \"euler\" or \"quat\""},
        {"/states/1/transitions/0/conditions/0/mode", "Maybe",
         "states[1].transitions[0].conditions[0].mode: unknown mode 'Maybe'"},
        {"/parameters/1/default", true, "parameters[1].default: a trigger has no default"},
        {"/anyState/0/conditions/0/parameter", "Angle",
         "controller 'Door': transition from any state tests float parameter 'Angle' with If"},
        {"/defaultState", "Ajar", "defaultState: no state named 'Ajar'"},
    };
    for (const Case& k : cases) {
        // Parsed anew for each case, so a document holds one fault and the expected message cannot
        // come from an earlier case.
        json doc = json::parse(kDoor);
        // Indexing with a JSON pointer adds a missing member, which the trigger's "default" case
        // needs: the base document has no such member.
        doc[json::json_pointer(k.path)] = k.value;
        std::string error;
        // A refused document gives both a null controller and a message. Most messages start with
        // the path of the value, while the float tested in an any-state condition is reported
        // under the controller's name.
        EXPECT_EQ(ReadAnimatorController(doc, Resolve, error), nullptr) << k.path;
        EXPECT_EQ(error, k.error);
    }
    std::string error;
    EXPECT_EQ(ReadAnimatorController(json::array(), Resolve, error), nullptr);
    EXPECT_EQ(error, "controller: expected an object");
    // The clip reader is called directly here. A length of 0 is a proper number but is refused
    // because it is not positive.
    EXPECT_EQ(ReadAnimationClip(json::parse(R"({"name": "x", "length": 0})"), error), nullptr);
    EXPECT_EQ(error, "clip: clip 'x' has a length that is not positive");
}

}  // namespace
}  // namespace eng
