// Designer-wired callback lists: read from content, copied into template instances with their
// targets pointed at the copies, invoked with static or event arguments, and written back.
#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "engine/reflect/BoundCallList.h"
#include "tests/engine/assets/ContentTestTypes.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// Records each call as text in one string, so a single comparison checks which operations ran, in
// what order and with which arguments. Every entry ends with a space, which the expected strings
// must include.
class Receiver : public Component {
public:
    std::string calls;
    void Restart() { calls += "Restart "; }
    // Multiplies by ten before cutting to an integer, so one decimal survives without depending on
    // float formatting: 2.5 is recorded as 25.
    void Push(float f) { calls += "Push(" + std::to_string(static_cast<int>(f * 10)) + ") "; }
    void Take(float amount, const std::string& why) {
        calls += "Take(" + std::to_string(int(amount)) + "," + why + ") ";
    }
    void Kill(const Handle<SceneObject>& o) {
        calls += "Kill(" + (o ? o->name() : std::string("none")) + ") ";
    }
    void Spawn(const TemplateRef& t) { calls += "Spawn(" + (t ? t->name() : std::string("none")) + ") "; }
    // The two Drop overloads write different words, which is how a test can tell which of them was
    // bound.
    void Drop(const Handle<SceneObject>& o) {
        calls += "DropObject(" + (o ? o->name() : std::string("none")) + ") ";
    }
    // The handle is typed as the base Component, so the name is looked up from the object it
    // points to; a handle to a Trigger is recorded as "Trigger".
    void Drop(const Handle<Component>& c) {
        calls += "DropComponent(" +
                 (c ? TypeRegistry::Global().TypeOfTarget(*c)->name() : std::string("none")) + ") ";
    }
    static void Describe(TypeInfo<Receiver>& t) {
        t.Method("Restart", &Receiver::Restart);
        t.Method("Push", &Receiver::Push);
        t.Method("Take", &Receiver::Take);
        t.Method("Kill", &Receiver::Kill);
        t.Method("Spawn", &Receiver::Spawn);
        // The cast selects one overload, since the bare member name would be ambiguous. Both are
        // registered under the same name with one argument each, so name and argument count cannot
        // tell them apart.
        t.Method("Drop", static_cast<void (Receiver::*)(const Handle<SceneObject>&)>(&Receiver::Drop));
        t.Method("Drop", static_cast<void (Receiver::*)(const Handle<Component>&)>(&Receiver::Drop));
    }
};

// The source of the events. onHit passes no arguments, so a call in it that needs some must have
// them written in the file; onDamage passes a float and a string, which match the parameters of
// Take.
class Trigger : public Component {
public:
    BoundCallList<> onHit;
    BoundCallList<float, std::string> onDamage;
    static void Describe(TypeInfo<Trigger>& t) {
        t.Field("onHit", &Trigger::onHit);
        t.Field("onDamage", &Trigger::onDamage);
    }
};

// Covers the kinds of argument a call can carry: none, a number, an object reference, an asset and
// a boolean. Object paths start at the root's own name, as in Box/Lid. The SetActive entry names
// no component and so acts on the object itself. In onDamage, the first Take has no "args" and
// receives the event's values, while the second always gets 1 and "static".
const char* kTemplate = R"({"kind": "template", "root": {
  "name": "Box",
  "components": [
    {"type": "Receiver"},
    {"type": "Trigger", "fields": {
      "onHit": [
        {"object": "Box", "component": "Receiver", "method": "Restart"},
        {"object": "Box", "component": "Receiver", "method": "Push", "args": [2.5]},
        {"object": "Box", "component": "Receiver", "method": "Kill", "args": [{"object": "Box/Lid"}]},
        {"object": "Box", "component": "Receiver", "method": "Spawn", "args": [{"asset": "templates/Bullet.json"}]},
        {"object": "Box/Lid", "method": "SetActive", "args": [false]}
      ],
      "onDamage": [
        {"object": "Box", "component": "Receiver", "method": "Take"},
        {"object": "Box", "component": "Receiver", "method": "Take", "args": [1, "static"]}
      ]}}],
  "children": [{"name": "Lid"}]}})";

// Registers the component types before each test, because templates name them by string and
// reading fails on an unknown type. The registry is global, so the same types are added again for
// each test in a run.
class BoundCallListTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterContentTestTypes();
        TypeRegistry::Global().Add<Receiver>();
        TypeRegistry::Global().Add<Trigger>();
    }
    test::TestScene scene;
    // Rooted at the fixture folder, where the template's reference to templates/Bullet.json is
    // looked up.
    AssetLibrary library{test::FixturePath()};
};

TEST_F(BoundCallListTest, InstancesCallTheirOwnCopiesWithStaticAndEventArguments) {
    TemplateRef box = library.ReadTemplate(Json::parse(kTemplate), "box");
    ASSERT_NE(box, nullptr) << library.lastError().ToString();
    SceneObject* a = scene.engine().Instantiate(*box);
    SceneObject* b = scene.engine().Instantiate(*box);
    auto* ta = a->GetComponent<Trigger>();
    ta->onHit.Invoke();
    // The first onDamage entry takes these values and records Take(7,bite); the second ignores
    // them and records Take(1,static).
    ta->onDamage.Invoke(7.0f, "bite");
    EXPECT_EQ(a->GetComponent<Receiver>()->calls,
              "Restart Push(25) Kill(Lid) Spawn(Bullet) Take(7,bite) Take(1,static) ");
    // The fifth onHit call leaves no text in the receiver, so its effect is checked on the lid.
    EXPECT_FALSE(a->transform().Find("Lid")->object().activeSelf());
    EXPECT_TRUE(b->transform().Find("Lid")->object().activeSelf());  // b's list targets b's objects
    EXPECT_EQ(b->GetComponent<Receiver>()->calls, "");
    EXPECT_EQ(box->root().GetComponent<Receiver>()->calls, "");  // nor the prototype's

    // A destroyed target is skipped.
    scene.engine().Destroy(a->GetComponent<Receiver>());
    // Lets a frame pass after Destroy, so that the list is invoked once the receiver is gone. Four
    // of its five entries target that receiver.
    scene.Step();
    ta->onHit.Invoke();
    // Skipping a lost target is silent: it must not leave a line in the log.
    EXPECT_TRUE(scene.log().lines().empty());
}

TEST_F(BoundCallListTest, CallListsWrittenBackReadAgainTheSame) {
    TemplateRef box = library.ReadTemplate(Json::parse(kTemplate), "box");
    ASSERT_NE(box, nullptr);
    ContentError error;
    std::optional<Json> written = ContentWriter::WriteTemplate(*box, library, &error);
    ASSERT_TRUE(written) << error.ToString();
    // Index 1 is the Trigger, since components are written in the order they have in the template,
    // after the Receiver.
    const Json& onHit = (*written)["root"]["components"][1]["fields"]["onHit"];
    // Comparing the dumped text also fixes the order of the keys, which a comparison of values
    // might let pass.
    EXPECT_EQ(onHit[1].dump(), R"({"object":"Box","component":"Receiver","method":"Push","args":[2.5]})");
    EXPECT_EQ(onHit[2]["args"][0], (Json{{"object", "Box/Lid"}}));
    TemplateRef again = library.ReadTemplate(*written, "again");
    ASSERT_NE(again, nullptr) << library.lastError().ToString();
    // Compares the second written form with the first, not with kTemplate, so the check is that
    // writing, reading and writing again changes nothing.
    EXPECT_EQ(ContentWriter::WriteTemplate(*again, library, &error)->dump(), written->dump());
}

// One operation name with an object and a component overload: the reference written in the file
// picks the overload, at reading, at calling and at writing back.
TEST_F(BoundCallListTest, AnObjectOrComponentReferencePicksTheMatchingOverload) {
    // Both calls name Drop with one argument; only the "component" key in the second reference
    // sets them apart.
    const char* text = R"({"kind": "template", "root": {"name": "Box", "components": [
      {"type": "Receiver"}, {"type": "Trigger", "fields": {"onHit": [
        {"object": "Box", "component": "Receiver", "method": "Drop", "args": [{"object": "Box/Lid"}]},
        {"object": "Box", "component": "Receiver", "method": "Drop",
         "args": [{"object": "Box", "component": "Trigger"}]}]}}],
      "children": [{"name": "Lid"}]}})";
    TemplateRef box = library.ReadTemplate(Json::parse(text), "box");
    ASSERT_NE(box, nullptr) << library.lastError().ToString();
    SceneObject* a = scene.engine().Instantiate(*box);
    a->GetComponent<Trigger>()->onHit.Invoke();
    EXPECT_EQ(a->GetComponent<Receiver>()->calls, "DropObject(Lid) DropComponent(Trigger) ");
    ContentError error;
    std::optional<Json> written = ContentWriter::WriteTemplate(*box, library, &error);
    ASSERT_TRUE(written) << error.ToString();
    const Json& onHit = (*written)["root"]["components"][1]["fields"]["onHit"];
    EXPECT_EQ(onHit[0]["args"][0], (Json{{"object", "Box/Lid"}}));
    // The "component" key has to survive writing, or reading the file again would pick the object
    // overload.
    EXPECT_EQ(onHit[1]["args"][0], (Json{{"object", "Box"}, {"component", "Trigger"}}));
}

// Each case spoils one thing in a call. The reported place is as narrow as the problem allows: an
// unknown operation is blamed on onHit[0], a wrong argument on onHit[0].args[0].
TEST_F(BoundCallListTest, CallsThatCannotBindAreRefused) {
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {R"({"object": "Box", "component": "Receiver", "method": "Fly"})",
         "file 'x', object 'Box', field 'Trigger.onHit[0]': Receiver has no operation 'Fly' taking 0 "
         "arguments"},
        {R"({"object": "Box", "component": "Receiver", "method": "Push", "args": ["fast"]})",
         "file 'x', object 'Box', field 'Trigger.onHit[0].args[0]': expected a number, got a string"},
        {R"({"object": "Box", "component": "Nothing", "method": "Push"})",
         "file 'x', object 'Box', field 'Trigger.onHit[0]': unknown type 'Nothing'"},
        {R"({"object": "Nowhere", "method": "SetActive", "args": [true]})",
         "file 'x', object 'Box', field 'Trigger.onHit[0]': no object 'Nowhere' in this file"},
        {R"({"object": "Box", "method": "SetActive", "args": [true], "when": 1})",
         "file 'x', object 'Box', field 'Trigger.onHit[0]': unknown key 'when' in a call"},
    };
    for (const Case& c : cases) {
        // Wraps the call in a template that already has the Receiver and the Trigger, so the call
        // is the only thing that can be refused. The name "x" given to ReadTemplate comes back as
        // the file name in the message.
        std::string text = std::string(R"({"kind": "template", "root": {"name": "Box", "components": [
            {"type": "Receiver"}, {"type": "Trigger", "fields": {"onHit": [)") +
                           c.call + "]}}]}}";
        EXPECT_EQ(library.ReadTemplate(Json::parse(text), "x"), nullptr) << c.call;
        EXPECT_EQ(library.lastError().ToString(), c.message);
    }
}

}  // namespace
}  // namespace eng
