// Engine components and assets in content files: a scene with a camera, a light, a rendered
// procedural mesh, a falling body, an animator, particles, a sound and a UI whose button is wired to
// other objects' operations; it runs, is written back and reads again the same. Broken asset files
// are refused with the place named.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/JsonIO.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/assets/ContentTestTypes.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace eng {
namespace {

// Loads a scene built from engine components, checks that the decoded assets and settings arrived,
// steps it, clicks its button, then dumps it and reads the dump back for comparison. The other
// tests feed the library broken asset files and compare complete error messages, look up engine
// types by name in the global registry, and send an infinite joint limit through the JSON writer
// and reader. Positions, indices and values rest on the fixture files, so a change there usually
// needs one here as well.
TEST(EngineContent, ASceneOfEngineComponentsLoadsRunsAndReadsBackTheSame) {
    // Fixes the screen size, so the pointer position used further down lands on the button
    // whatever machine runs the test.
    test::ScreenSize screen{800, 600};
    test::TestScene scene;
    // The UI system has to be in the engine for the pointer calls below to reach the button.
    UiSystem& ui = scene.engine().AddSystem<UiSystem>();
    AssetLibrary library{test::FixturePath()};
    ASSERT_TRUE(RegisterSceneFile(scene.engine(), library, "scenes/Showcase.json"))
        << library.lastError().ToString();
    ASSERT_TRUE(scene.engine().LoadSceneNow("Showcase"));
    Engine& e = scene.engine();

    auto* camera = e.FindByName("Camera")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_FLOAT_EQ(e.FindByName("Sun")->GetComponent<Light>()->intensity, 1.5f);

    // Assets arrive decoded and shared by path.
    auto* renderer = e.FindByName("Statue")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->name, "Capsule");
    EXPECT_GT(renderer->mesh->vertexCount(), 0);
    // The same pointer, not just an equal mesh: the renderer and a direct load share one object.
    EXPECT_EQ(renderer->mesh.get(), library.Load<Mesh>("meshes/Capsule.json").get());
    std::shared_ptr<Material> red = renderer->sharedMaterial();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->color(), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(red->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(red->mainTextureScale(), Vec2(2, 2));
    ASSERT_TRUE(red->mainTexture());
    EXPECT_EQ(red->mainTexture()->width(), 4);
    EXPECT_EQ(red->mainTexture()->GetPixel(0, 0), (Color{0, 0, 1, 1}));  // the file's bottom row
    EXPECT_EQ(red->mainTexture()->GetPixel(3, 1), (Color{1, 0, 0, 1}));
    // Two components in different objects name the same material file and must end up with one
    // material between them.
    EXPECT_EQ(e.FindByName("Sparks")->GetComponent<ParticleSystem>()->material, red);
    auto clickWav = library.Load<AudioClip>("sounds/Click.wav");
    ASSERT_TRUE(clickWav);
    EXPECT_EQ(clickWav->channels(), 2);
    EXPECT_EQ(clickWav->sampleRate(), 8000);
    // 16-bit samples are divided by 32768, so 16384 becomes 0.5, the largest value 32767 stays
    // just below 1, and -32768 gives exactly -1. With two channels, these four samples are two
    // frames.
    EXPECT_EQ(clickWav->samples(), (std::vector<float>{0.5f, -0.5f, 32767 / 32768.0f, -1.0f}));

    SceneObject& bodyObject = *e.FindByName("Body");
    auto* capsule = bodyObject.GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    ASSERT_TRUE(capsule->sharedMaterial());
    EXPECT_FLOAT_EQ(capsule->sharedMaterial()->friction, 0.05f);
    auto* door = e.FindByName("Door")->GetComponent<Animator>();
    ASSERT_TRUE(door->controller());
    EXPECT_EQ(door->controller()->states.size(), 2u);
    auto* speaker = e.FindByName("Speaker")->GetComponent<AudioSource>();
    ASSERT_TRUE(speaker->clip);
    EXPECT_EQ(speaker->clip->name(), "Beep");
    EXPECT_FLOAT_EQ(speaker->volume(), 0.5f);
    auto* icon = e.FindByPath("Canvas/Icon")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(icon->fillAmount(), 0.5f);
    ASSERT_TRUE(icon->sprite());
    EXPECT_EQ(icon->sprite()->rect(), (SpriteRect{0, 0, 2, 1}));
    EXPECT_EQ(e.FindByPath("Canvas/Label")->GetComponent<Text>()->text, "Score");

    // It runs: the body falls, particles fly, and a click on the button reaches both wired targets.
    scene.Step(30);
    EXPECT_LT(bodyObject.transform().position().y, 4.0f);
    SceneObject& sparks = *e.FindByName("Sparks");
    EXPECT_GT(sparks.GetComponent<ParticleSystem>()->particleCount(), 0);
    // Checked before the click, so the change afterwards can be put down to the button.
    EXPECT_FALSE(door->GetBool("Open"));
    // Press and release use the same pointer id and the same point, which makes them a click. One
    // wired call sets the door's "Open" parameter, the other switches the sparks off.
    ui.PointerDown(-1, {150, 130});
    ui.PointerUp(-1, {150, 130});
    EXPECT_TRUE(door->GetBool("Open"));
    EXPECT_FALSE(sparks.activeSelf());
    // Setting the parameter does not change the state by itself; the animator needs steps to take
    // the transition.
    scene.Step(2);
    EXPECT_EQ(door->currentStateName(), "Opened");

    // Written back, it reads again as the same scene.
    Json dump = ContentWriter::DumpScene(e.activeScene(), &library);
    const std::string text = dump.dump();
    // The dump uses "unsaved" and "external" to mark references no file could hold. Finding
    // neither word means the scene can be read back.
    EXPECT_EQ(text.find("unsaved"), std::string::npos) << text;
    EXPECT_EQ(text.find("external"), std::string::npos) << text;
    // The indices follow the order of objects in the scene: 2 is the statue, 3 the body and 7 the
    // canvas, whose third child is the button.
    const Json& body = dump["objects"][3]["components"][0]["fields"];
    EXPECT_EQ(body["mass"], 2);
    const Json& button = dump["objects"][7]["children"][2]["components"][2]["fields"];
    EXPECT_EQ(button["onClickCalls"][0]["object"], "Door");
    // These braces make a JSON array of two values. The doubled braces in the mesh check below
    // make an object with one key.
    EXPECT_EQ(button["onClickCalls"][0]["args"], (Json{"Open", true}));
    EXPECT_EQ(dump["objects"][2]["components"][0]["fields"]["mesh"],
              (Json{{"asset", "meshes/Capsule.json"}}));
    // Renamed in place, so both dumps carry the new name and can be compared without putting the
    // old one back.
    dump["name"] = "ShowcaseAgain";
    ASSERT_TRUE(RegisterSceneJson(e, library, dump, "dump")) << library.lastError().ToString();
    ASSERT_TRUE(e.LoadSceneNow("ShowcaseAgain"));
    Json again = ContentWriter::DumpScene(e.activeScene(), &library);
    EXPECT_EQ(again.dump(2), dump.dump(2));
    EXPECT_TRUE(scene.log().lines().empty());
}

// Loads each broken file as a given type and compares the whole error text, so the wording and the
// place named are both part of what is checked. The list of builders in the first message has to
// be updated when a mesh builder is added.
TEST(EngineContent, BrokenAssetFilesAreRefusedWithThePlaceNamed) {
    struct Case {
        const char* file;
        const TypeDesc* type;
        // Holds what follows "file '<path>'" in the full error. It starts with ", field" when a
        // key is to blame and with ":" when the file as a whole is.
        const char* message;
    };
    const std::string b = "broken/assets/";
    // One file can fail in different ways: torus.json has an unknown builder when read as a mesh
    // and the wrong kind when read as a material. Where an asset names another that cannot be
    // loaded, the message nests: first the field, then the inner file with its own error.
    const Case cases[] = {
        {"torus.json", TypeOf<Mesh>(),
         ", field 'builder': unknown mesh builder 'Torus' (Box, Sphere, Capsule, Cylinder, Cone, Plane, "
         "Octahedron, Stickman)"},
        {"sphere_word_radius.json", TypeOf<Mesh>(), ", field 'radius': expected a number, got a string"},
        {"box_radius.json", TypeOf<Mesh>(), ", field 'radius': unknown key in a Box mesh"},
        {"capsule_segments.json", TypeOf<Mesh>(), ", field 'segments': must be 3 to 128"},
        {"torus.json", TypeOf<Material>(), ", field 'kind': expected a material file, got \"mesh\""},
        {"short_color.json", TypeOf<Material>(),
         ", field 'colors._Color': expected an array of 3 or 4 numbers, got an array of 2"},
        {"missing_texture.json", TypeOf<Material>(),
         ", field 'textures._MainTex.texture': cannot load 'textures/Nope.png': file 'textures/Nope.png': no "
         "such file in the content folder"},
        {"fake.png", TypeOf<Texture>(), ": cannot decode the image: unknown image type"},
        {"escaping_sprite.json", TypeOf<Sprite>(),
         ", field 'texture': cannot load '../secret.png': file '../secret.png': asset paths are relative "
         "paths "
         "inside the content folder"},
        {"sprite_outside.json", TypeOf<Sprite>(),
         ", field 'rect': must lie inside the 4x2 texture with a positive size"},
        {"silent_sound.json", TypeOf<AudioClip>(),
         ", field 'duration': must be above 0 and at most 30, got 0"},
        {"sound_waveform.json", TypeOf<AudioClip>(), ", field 'waveform': unknown Waveform name 'Hum'"},
        {"eight_bit.wav", TypeOf<AudioClip>(),
         ": only 16-bit PCM WAV files are supported (format 1, 8 bits)"},
        {"truncated.wav", TypeOf<AudioClip>(), ": WAV chunk runs past the end of the file"},
        {"door_typo.json", TypeOf<AnimatorController>(),
         ", field 'states[0].transitions[0].to': no state named 'Opne'"},
        {"door_clip.json", TypeOf<AnimatorController>(),
         ", field 'states[0].clip': cannot load 'anim/Nope.json': file 'anim/Nope.json': no such file in the "
         "content folder"},
        {"slippery.json", TypeOf<PhysicsMaterial>(),
         ", field 'PhysicsMaterial.friction': expected a number, got a string"},
    };
    AssetLibrary library{test::FixturePath()};
    for (const Case& c : cases) {
        const std::string path = b + c.file;
        // The type is chosen at run time through its description, which lets one loop cover all
        // the asset kinds.
        EXPECT_EQ(library.LoadAsset(path, *c.type), nullptr) << path;
        EXPECT_EQ(library.lastError().ToString(), "file '" + path + "'" + c.message);
    }

    // A button wired to an operation its target type does not have refuses the whole scene.
    test::TestScene scene;
    // The operation is looked up by name and argument count while the scene is being registered,
    // so a bad wire is found before anyone clicks the button.
    EXPECT_FALSE(RegisterSceneFile(scene.engine(), library, b + "unknown_operation.json"));
    EXPECT_EQ(library.lastError().ToString(),
              "file '" + b +
                  "unknown_operation.json', object 'Canvas/Button', field 'Button.onClickCalls[0]': "
                  "Animator has no operation 'Explode' taking 2 arguments");
    EXPECT_TRUE(scene.log().lines().empty());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Checks a sample of engine types for their base type, one member and, where given, one operation.
// No registration happens in this test, so the types must already be in the global registry.
TEST(EngineContent, EngineTypesAreFoundByNameWithTheirBaseMembersAndOperations) {
    const TypeRegistry& r = TypeRegistry::Global();
    struct Expect {
        const char* type;
        const char* base;
        const char* member;  // a field or property
        const char* operation;
    };
    const Expect cases[] = {
        {"Text", "Graphic", "text", nullptr},
        {"Image", "Graphic", "fillAmount", nullptr},
        {"Slider", "Component", "value", "setValue"},
        {"Button", "Component", "onClickCalls", "Press"},
        {"RigidBody", "Component", "velocity", "AddForce"},
        {"CapsuleCollider", "Collider", "isTrigger", nullptr},
        {"Animator", "Component", "controller", "SetTrigger"},
        {"Camera", "Component", "fieldOfView", nullptr},
        {"ParticleSystem", "Component", "emission", "Play"},
        {"AudioSource", "Component", "clip", "Play"},
        {"HingeJoint", "Joint", "breakForce", "Apply"},
        {"NavMeshAgent", "Component", "speed", "Warp"},
        {"MeshRenderer", "Renderer", "sharedMaterials", nullptr},
        {"Transform", nullptr, "position", nullptr},
    };
    for (const Expect& c : cases) {
        const TypeDesc* t = r.Find(c.type);
        // Must stop the test here, because the lines below use the pointer.
        ASSERT_NE(t, nullptr) << c.type;
        // A missing base is compared as an empty string on both sides; Transform is the one row
        // that expects none.
        EXPECT_EQ(t->base() ? t->base()->name() : "", c.base ? c.base : "") << c.type;
        // Rows need not say whether a member is a plain field or a property with accessors, as
        // either will do.
        EXPECT_TRUE(t->FindField(c.member) || t->FindProperty(c.member)) << c.type << "." << c.member;
        if (c.operation) {
            EXPECT_NE(t->FindMethod(c.operation), nullptr) << c.type << "." << c.operation;
        }
    }
}

// JSON has no number for infinity, so an unlimited break force is written as the string "Infinity"
// and must come back as a float infinity. This uses the reflection writer and reader directly,
// with no library or file.
TEST(EngineContent, UnbreakableJointLimitsSurviveTheRoundTrip) {
    test::TestScene scene;
    SceneObject& o = scene.Create("Hinge");
    auto& joint = o.AddComponent<HingeJoint>();
    // Just the torque gets a finite limit; the break force stays at its default, which is
    // infinite.
    joint.setBreakTorque(50);
    const TypeDesc* type = TypeOf<HingeJoint>();
    JsonWriter writer({});
    Json fields = writer.WriteFields({&joint, type});
    EXPECT_EQ(fields["breakForce"], "Infinity");
    auto& copy = scene.Create("Copy").AddComponent<HingeJoint>();
    // Gives the copy a finite force first. Without this, the infinity checked below could be the
    // default left in place and not the value read from JSON.
    copy.setBreakForce(1);
    JsonReader reader({});
    ASSERT_TRUE(reader.ReadMembers({&copy, type}, fields)) << reader.error();
    EXPECT_EQ(copy.breakForce(), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(copy.breakTorque(), 50.0f);
}

}  // namespace
}  // namespace eng
