// Templates, data assets and scenes read from content files, shared by path, written back and read
// again with the same values.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "engine/assets/SceneFile.h"
#include "tests/engine/assets/ContentTestTypes.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

using test::TestBrain;
using test::TestHealth;

// Reads templates, data assets and scenes from the fixture folder, compares the live objects with
// the values expected from the files, then writes them back to JSON and reads that again. The
// fixture gives every test a fresh scene and library and sets the static creation counter to zero,
// which is how the tests tell loading, which must run no component code, from instantiating. Later
// tests cover references that a file cannot express, scenes that must be refused whole, and asset
// types that bring their own loader. Many expectations depend on the order of objects and
// components in the fixture files.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterContentTestTypes();
        // The counter is static and outlives a test, so without this reset the exact counts below
        // would depend on which tests ran earlier in the process.
        TestBrain::created = 0;
    }
    test::TestScene scene;
    AssetLibrary library{test::FixturePath()};
};

// Finds a descendant by a path relative to the given object, such as "Gun/Muzzle". Gives null when
// nothing is there, so callers can assert on the result.
SceneObject* Child(const SceneObject& o, const char* path) {
    Transform* t = o.transform().Find(path);
    return t ? &t->object() : nullptr;
}

TEST_F(ContentTest, TemplateValuesAndReferencesArriveAsWritten) {
    TemplateRef enemy = library.LoadTemplate("templates/Enemy.json");
    ASSERT_NE(enemy, nullptr) << library.lastError().ToString();
    const SceneObject& root = enemy->root();
    EXPECT_EQ(root.name(), "Enemy");
    EXPECT_EQ(root.tag(), "Enemy");
    EXPECT_EQ(root.layer(), 9);
    EXPECT_EQ(root.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(root.transform().localEulerAngles().y, 90.0f, 1e-3f);
    SceneObject* gun = Child(root, "Gun");
    SceneObject* muzzle = Child(root, "Gun/Muzzle");
    ASSERT_TRUE(gun && muzzle);
    EXPECT_FALSE(muzzle->activeSelf());

    auto* brain = root.GetComponent<TestBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->aggressive);
    EXPECT_EQ(brain->count, 3);
    EXPECT_FLOAT_EQ(brain->speed, 0.1f);
    EXPECT_EQ(brain->label, "Орк");
    EXPECT_EQ(brain->stance, test::Stance::Charge);
    EXPECT_EQ(brain->tint, Color(1, 0.5f, 0.25f, 1));
    // 768 is 0x300, which has bits 8 and 9 set.
    EXPECT_EQ(brain->mask, LayerMask(768));
    ASSERT_EQ(brain->routes.size(), 2u);
    ASSERT_EQ(brain->routes[0].points.size(), 2u);
    EXPECT_EQ(brain->routes[0].points[0].at, Vec3(0, 0, 5));
    // The reference sits two lists deep, inside a waypoint of a route, and must still resolve to
    // the object in this same template.
    EXPECT_EQ(brain->routes[0].points[0].marker.get(), muzzle);
    EXPECT_EQ(brain->routes[0].points[1].marker.get(), nullptr);
    // A reference may also point back at the object that owns the component.
    EXPECT_EQ(brain->sharedRoute->points[0].marker.get(), &root);
    EXPECT_EQ(brain->muzzle.get(), muzzle);
    EXPECT_EQ(brain->health.get(), gun->GetComponent<TestHealth>());
    // The handle is declared for the base Component type, yet it must resolve to the specific
    // TestHealth on the root.
    EXPECT_EQ(brain->anyComponent.get(), root.GetComponent<TestHealth>());
    EXPECT_EQ(brain->aim.get(), &gun->transform());
    ASSERT_EQ(brain->allies.size(), 3u);
    EXPECT_EQ(brain->allies[0].get(), root.GetComponent<TestHealth>());
    EXPECT_EQ(brain->allies[1].get(), gun->GetComponent<TestHealth>());
    // A null entry keeps its place in the list, so the size stays 3 and the indices of the others
    // do not shift.
    EXPECT_EQ(brain->allies[2].get(), nullptr);
    // Assets are shared by path.
    EXPECT_EQ(brain->projectile, library.LoadTemplate("templates/Bullet.json"));
    EXPECT_EQ(brain->table, library.Load<test::TestTable>("data/Table.json"));
    EXPECT_EQ(brain->table->countExperience, (std::vector<int>{10, 20, 40}));
    EXPECT_EQ(library.LoadTemplate("templates/Enemy.json"), enemy);
    // Paths are normalised before the lookup: "./" and the doubled slash are dropped, so this
    // spelling finds the object already loaded and makes no second copy.
    EXPECT_EQ(library.LoadTemplate("./templates//Enemy.json"), enemy);
    EXPECT_EQ(library.PathOf(enemy.get()), "templates/Enemy.json");
    EXPECT_EQ(enemy->name(), "Enemy");
    // Prototypes ran no component code.
    EXPECT_EQ(TestBrain::created, 0);
}

TEST_F(ContentTest, InstancesOfALoadedTemplatePointTheirReferencesAtTheCopy) {
    TemplateRef enemy = library.LoadTemplate("templates/Enemy.json");
    ASSERT_NE(enemy, nullptr);
    SceneObject* a = scene.engine().Instantiate(*enemy);
    SceneObject* b = scene.engine().Instantiate(*enemy);
    ASSERT_TRUE(a && b);
    // Each copy is compared with its own children. A reference that still pointed into the
    // prototype, or into the other copy, would fail here.
    for (SceneObject* o : {a, b}) {
        auto* brain = o->GetComponent<TestBrain>();
        SceneObject* muzzle = Child(*o, "Gun/Muzzle");
        EXPECT_EQ(brain->muzzle.get(), muzzle);
        EXPECT_EQ(brain->routes[0].points[0].marker.get(), muzzle);
        EXPECT_EQ(brain->allies[1].get(), Child(*o, "Gun")->GetComponent<TestHealth>());
        EXPECT_EQ(brain->table, a->GetComponent<TestBrain>()->table);  // shared, not copied
    }
    // One brain per copy. Loading the template added nothing, since the counter started at zero in
    // SetUp.
    EXPECT_EQ(TestBrain::created, 2);
}

// Writes a loaded template to JSON, reads it back and writes it a second time; the two texts must
// match. A variant with one component disabled and a plain data asset then go the same way.
TEST_F(ContentTest, TemplatesAndAssetsWrittenBackReadAgainWithTheSameValues) {
    TemplateRef enemy = library.LoadTemplate("templates/Enemy.json");
    ASSERT_NE(enemy, nullptr);
    ContentError error;
    std::optional<Json> written = ContentWriter::WriteTemplate(*enemy, library, &error);
    ASSERT_TRUE(written) << error.ToString();
    // Spot checks of the written form.
    const Json& brain = (*written)["root"]["components"][1];
    EXPECT_EQ(brain["type"], "TestBrain");
    EXPECT_EQ(brain["fields"]["stance"], "Charge");
    // The shortest form that gives the same float back. The float 0.1 widened to a double would
    // print as 0.10000000149011612.
    EXPECT_EQ(brain["fields"]["speed"].dump(), "0.1");
    // A component reference needs both the object path and the component type, while the Transform
    // handle on the next line is written with the path alone.
    EXPECT_EQ(brain["fields"]["health"], (Json{{"object", "Enemy/Gun"}, {"component", "TestHealth"}}));
    EXPECT_EQ(brain["fields"]["aim"], (Json{{"object", "Enemy/Gun"}}));
    EXPECT_EQ(brain["fields"]["projectile"], (Json{{"asset", "templates/Bullet.json"}}));
    EXPECT_EQ(brain["fields"]["routes"][0]["points"][0]["marker"], (Json{{"object", "Enemy/Gun/Muzzle"}}));

    // Goes through text and back instead of passing the Json value on, so anything lost in
    // printing would show.
    TemplateRef again = library.ReadTemplate(Json::parse(written->dump()), "written");
    ASSERT_NE(again, nullptr) << library.lastError().ToString();
    std::optional<Json> rewritten = ContentWriter::WriteTemplate(*again, library, &error);
    ASSERT_TRUE(rewritten);
    // Comparing the text checks the order of keys as well as the values.
    EXPECT_EQ(rewritten->dump(2), written->dump(2));
    auto* b = again->root().GetComponent<TestBrain>();
    EXPECT_EQ(b->routes[0].points[0].marker.get(), Child(again->root(), "Gun/Muzzle"));

    // A component switched off stays off through writing and reading.
    Json off = *written;
    // TestBrain does not describe "enabled" itself, yet the reader must accept it among the
    // component's fields.
    off["root"]["components"][1]["fields"]["enabled"] = false;
    TemplateRef quiet = library.ReadTemplate(off, "quiet");
    ASSERT_NE(quiet, nullptr) << library.lastError().ToString();
    EXPECT_FALSE(quiet->root().GetComponent<TestBrain>()->enabled());
    std::optional<Json> quietWritten = ContentWriter::WriteTemplate(*quiet, library, &error);
    ASSERT_TRUE(quietWritten);
    EXPECT_EQ((*quietWritten)["root"]["components"][1]["fields"]["enabled"], false);
    // The two templates were read separately, but the table path in both leads to the one object
    // the library holds.
    EXPECT_EQ(b->table, enemy->root().GetComponent<TestBrain>()->table);

    auto table = library.Load<test::TestTable>("data/Table.json");
    std::optional<Json> asset = ContentWriter::WriteAsset(
        {const_cast<test::TestTable*>(table.get()), TypeOf<test::TestTable>()}, library, &error);
    ASSERT_TRUE(asset);
    // Fields come out in the order TestTable::Describe lists them, so reordering that function
    // breaks this text.
    EXPECT_EQ(asset->dump(), R"({"kind":"asset","type":"TestTable","fields":{"MissionName":"First",)"
                             R"("percentForCoins":50,"countExperience":[10,20,40]}})");
    // ReadAsset picks the type at run time and returns a pointer that does not carry it. The cast
    // is right only because the same TestTable description is passed in.
    auto readBack = std::static_pointer_cast<const test::TestTable>(
        library.ReadAsset(*asset, *TypeOf<test::TestTable>(), "x"));
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(readBack->countExperience, table->countExperience);
}

// A file can refer to objects by path within what is being written, and to assets by their content
// path. Both kinds of reference are broken here in turn, and writing must give no result and say
// why.
TEST_F(ContentTest, WritingRefusesWhatAFileCannotName) {
    ObjectTemplate tmpl("Loose");
    SceneObject& outside = scene.Create("Outside");
    auto& brain = tmpl.root().AddComponent<TestBrain>();
    brain.muzzle = &outside;
    ContentError error;
    EXPECT_FALSE(ContentWriter::WriteTemplate(tmpl, library, &error));
    // The file name is empty because the template was built in code and no path was given to the
    // writer.
    EXPECT_EQ(error.ToString(),
              "file '', object 'Loose', field 'TestBrain.muzzle': refers to 'Outside', which is "
              "outside what is being written");
    // The first bad reference has to go, or it could be reported again in place of the table.
    brain.muzzle = nullptr;
    // Made directly instead of through the library, so there is no content path to write for it.
    brain.table = std::make_shared<test::TestTable>();
    EXPECT_FALSE(ContentWriter::WriteTemplate(tmpl, library, &error));
    EXPECT_EQ(error.message, "refers to a TestTable that was not loaded from a content file");
}

// Registers a scene file, loads it by the name found inside it, checks its references, then dumps
// it, registers the dump under a new name and dumps that as well. The two dumps must agree in
// everything but the name.
TEST_F(ContentTest, ScenesAreCheckedAtRegistrationBuiltByNameAndDumpedBack) {
    std::string name;
    ASSERT_TRUE(RegisterSceneFile(scene.engine(), library, "scenes/Arena.json", &name))
        << library.lastError().ToString();
    EXPECT_EQ(name, "TestArena");
    // Registration reads and checks the scene without running any component code; creation waits
    // for LoadSceneNow.
    EXPECT_EQ(TestBrain::created, 0);
    ASSERT_TRUE(scene.engine().LoadSceneNow("TestArena"));
    EXPECT_EQ(TestBrain::created, 1);  // the inactive holster's brain is not created yet
    SceneObject* holster = scene.engine().FindByPath("Player/Holster");
    ASSERT_NE(holster, nullptr);
    EXPECT_FALSE(holster->activeSelf());
    EXPECT_EQ(holster->GetComponent<TestBrain>()->label, "idle");
    // Activating the object for the first time creates its brain, which takes the count from 1 to
    // 2.
    holster->SetActive(true);
    EXPECT_EQ(TestBrain::created, 2);
    // Switched off again, so the dump below sees the holster inactive, as it was loaded.
    holster->SetActive(false);
    SceneObject* manager = scene.engine().FindByName("Manager");
    SceneObject* player = scene.engine().FindWithTag("Player");
    ASSERT_TRUE(manager && player);
    auto* brain = manager->GetComponent<TestBrain>();
    EXPECT_EQ(brain->muzzle.get(), Child(*player, "Hand"));  // a forward reference to another root
    EXPECT_EQ(brain->health.get(), player->GetComponent<TestHealth>());
    EXPECT_EQ(brain->projectile, library.LoadTemplate("templates/Enemy.json"));
    EXPECT_EQ(player->transform().position(), Vec3(0, 0, -4));

    // The dump reads back as the same scene.
    Json dump = ContentWriter::DumpScene(scene.engine().activeScene(), &library);
    EXPECT_EQ(dump["objects"][0]["components"][0]["fields"]["muzzle"], (Json{{"object", "Player/Hand"}}));
    Json renamed = dump;
    // The new name lets the dump be registered beside TestArena and loaded separately.
    renamed["name"] = "TestArenaAgain";
    ASSERT_TRUE(RegisterSceneJson(scene.engine(), library, renamed, "dump"))
        << library.lastError().ToString();
    ASSERT_TRUE(scene.engine().LoadSceneNow("TestArenaAgain"));
    Json again = ContentWriter::DumpScene(scene.engine().activeScene(), &library);
    // The text form is the same JSON with an indent of two spaces and a closing newline.
    EXPECT_EQ(ContentWriter::DumpSceneText(scene.engine().activeScene(), &library), again.dump(2) + "\n");
    // The name is the one intended difference, so it is put back before the texts are compared.
    again["name"] = dump["name"];
    EXPECT_EQ(again.dump(2), dump.dump(2));
    EXPECT_TRUE(scene.log().lines().empty());
}

// "Fine" is valid by itself but has no TestHealth, so the reference from "Bad" cannot be met. The
// error must name the object and field at fault, and not even the valid object may be created.
TEST_F(ContentTest, ABrokenSceneIsRefusedWholeAndNothingOfItRuns) {
    Json broken = Json::parse(R"({"kind": "scene", "name": "Broken", "objects": [
        {"name": "Fine", "components": [{"type": "TestBrain"}]},
        {"name": "Bad", "components": [{"type": "TestBrain", "fields": {"health": {"object": "Fine"}}}]}]})");
    EXPECT_FALSE(RegisterSceneJson(scene.engine(), library, broken, "scenes/Broken.json"));
    EXPECT_EQ(
        library.lastError().ToString(),
        "file 'scenes/Broken.json', object 'Bad', field 'TestBrain.health': object 'Fine' has no TestHealth");
    EXPECT_FALSE(scene.engine().HasScene("Broken"));
    EXPECT_EQ(TestBrain::created, 0);
    // A readable file of the wrong kind is refused too: a template has a "root" key, which a scene
    // does not know.
    EXPECT_FALSE(RegisterSceneFile(scene.engine(), library, "templates/Enemy.json"));
    EXPECT_EQ(library.lastError().ToString(),
              "file 'templates/Enemy.json', field 'root': unknown key in a scene file");
}

// Where WriteTemplate refuses, DumpScene still gives a result and marks the place: "external" with
// the object's name, or "unsaved" with the asset's type.
TEST_F(ContentTest, TheDumpNamesWhatNoFileCould) {
    SceneObject& a = scene.Create("A");
    auto& brain = a.AddComponent<TestBrain>();
    brain.table = std::make_shared<test::TestTable>();
    SceneObject& kept = scene.Create("Kept");
    scene.engine().KeepAcrossLoads(kept);
    brain.muzzle = &kept;
    Json dump = ContentWriter::DumpScene(scene.engine().activeScene(), &library);
    const Json& fields = dump["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["muzzle"], (Json{{"external", "Kept"}}));
    EXPECT_EQ(fields["table"], (Json{{"unsaved", "TestTable"}}));
    // The kept object is no longer among the active scene's own objects, so just "A" is listed,
    // and the reference to "Kept" counts as external.
    EXPECT_EQ(dump["objects"].size(), 1u);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// An asset type stored in its own file format, like a sound clip.
struct StubClip {
    std::string bytes;
    static void Describe(TypeInfo<StubClip>& t) {
        // The loader's contract: return the asset, or set the error text and return null. The
        // library puts the file name in front of that text.
        t.AssetLoader([](const std::string& file, std::string& error) -> std::shared_ptr<const StubClip> {
            std::ifstream in(file, std::ios::binary);
            auto clip = std::make_shared<StubClip>();
            // Reads up to the first newline, so a file whose first line is blank counts as empty
            // too.
            std::getline(in, clip->bytes);
            if (clip->bytes.empty()) {
                error = "empty clip";
                return nullptr;
            }
            return clip;
        });
    }
};

class Speaker : public Component {
public:
    std::shared_ptr<const StubClip> clip;
    static void Describe(TypeInfo<Speaker>& t) { t.Field("clip", &Speaker::clip); }
};

TEST(ContentAssets, AssetTypesWithTheirOwnLoaderLoadOnceByPath) {
    // Speaker belongs to this test alone and is missing from RegisterContentTestTypes, so it must
    // be added before the template below can name it.
    TypeRegistry::Global().Add<Speaker>();
    AssetLibrary library(test::FixturePath());
    TemplateRef t =
        library.ReadTemplate(Json::parse(R"({"kind": "template", "root": {"name": "S", "components": [
        {"type": "Speaker", "fields": {"clip": {"asset": "sounds/beep.raw"}}}]}})"),
                             "speaker");
    ASSERT_NE(t, nullptr) << library.lastError().ToString();
    const auto& clip = t->root().GetComponent<Speaker>()->clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->bytes, "beep");
    // Asking by path gives the very pointer the component holds, so the file was not loaded a
    // second time.
    EXPECT_EQ(library.Load<StubClip>("sounds/beep.raw"), clip);
    EXPECT_EQ(library.Load<StubClip>("sounds/missing.raw"), nullptr);
    // The stub loader would have said "empty clip" for a file it could not open. This message
    // shows the library checks that the file exists before calling the loader.
    EXPECT_EQ(library.lastError().ToString(),
              "file 'sounds/missing.raw': no such file in the content folder");
    EXPECT_EQ(library.Load<StubClip>("sounds/empty.raw"), nullptr);
    EXPECT_EQ(library.lastError().ToString(), "file 'sounds/empty.raw': empty clip");
}

}  // namespace
}  // namespace eng
