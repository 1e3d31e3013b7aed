// Broken content files, each refused with one message naming the file, the object, the field and
// the problem (and the line, for malformed JSON).
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneFile.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/assets/ContentTestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// A fixture path, relative to the content folder, and the complete error text expected for it. The
// text is compared in full, so rewording a message in the engine means changing it here too.
struct Broken {
    const char* file;
    const char* message;
};

TEST(BrokenContent, EachFileIsRefusedWithItsMessage) {
    test::RegisterContentTestTypes();
    // A message goes from the outside in: file, object path, then field path with list indices, as
    // in TestBrain.routes[0].points[1].at. When a referenced file fails, its whole message is
    // appended after "cannot load", so failures nest. In the cycle case cycle_a refers to cycle_b,
    // which refers to cycle_a while that is still loading; the innermost error is wrapped once for
    // cycle_b and once more for cycle_a.
    const Broken cases[] = {
        {"broken/syntax.json",
         "file 'broken/syntax.json', line 4: malformed JSON: syntax error while parsing object key - "
         "unexpected ','; expected string literal"},
        {"broken/unknown_type.json",
         "file 'broken/unknown_type.json', object 'Enemy', field 'components[0]': unknown type "
         "'NoSuchThing'"},
        {"broken/not_a_component.json",
         "file 'broken/not_a_component.json', object 'Enemy', field 'components[0]': 'TestTable' is not a "
         "component type"},
        {"broken/unknown_field.json",
         "file 'broken/unknown_field.json', object 'Enemy', field 'TestHealth.MaxHPP': TestHealth has no "
         "field 'MaxHPP'"},
        {"broken/wrong_kind.json",
         "file 'broken/wrong_kind.json', object 'Enemy', field 'TestHealth.MaxHP': expected a number, got a "
         "string"},
        {"broken/fraction_for_int.json",
         "file 'broken/fraction_for_int.json', object 'Enemy', field 'TestBrain.count': expected an integer, "
         "got a number with a fraction"},
        {"broken/unknown_enum.json",
         "file 'broken/unknown_enum.json', object 'Enemy', field 'TestBrain.stance': unknown Stance name "
         "'Fly'"},
        {"broken/bad_list_element.json",
         "file 'broken/bad_list_element.json', object 'Enemy', field 'TestBrain.routes[0].points[1].at': "
         "expected an array of 3 numbers, got an array of 2"},
        {"broken/unknown_reference.json",
         "file 'broken/unknown_reference.json', object 'Enemy', field 'TestBrain.muzzle': no object "
         "'Enemy/Nope' in this file"},
        {"broken/missing_component.json",
         "file 'broken/missing_component.json', object 'Enemy', field 'TestBrain.health': object 'Enemy/Gun' "
         "has no TestHealth"},
        {"broken/incompatible_component.json",
         "file 'broken/incompatible_component.json', object 'Enemy', field 'TestBrain.health': 'TestBrain' "
         "is not a TestHealth"},
        {"broken/malformed_reference.json",
         "file 'broken/malformed_reference.json', object 'Enemy', field 'TestBrain.muzzle': expected a "
         "reference {\"object\": \"path\"[, \"component\": \"Type\"]} or null, got a string"},
        {"broken/missing_asset.json",
         "file 'broken/missing_asset.json', object 'Enemy', field 'TestBrain.table': cannot load "
         "'data/Missing.json': file 'data/Missing.json': no such file in the content folder"},
        {"broken/escaping_asset.json",
         "file 'broken/escaping_asset.json', object 'Enemy', field 'TestBrain.table': cannot load "
         "'../../../../etc/passwd': file '../../../../etc/passwd': asset paths are relative paths inside the "
         "content folder"},
        {"broken/wrong_asset_type.json",
         "file 'broken/wrong_asset_type.json', object 'Enemy', field 'TestBrain.projectile': cannot load "
         "'data/Table.json': file 'data/Table.json', field 'kind': expected a template file, got \"asset\""},
        {"broken/unknown_object_key.json",
         "file 'broken/unknown_object_key.json', object 'Enemy', field 'colour': unknown object key "
         "(expected one of name, tag, layer, active, transform, components, children)"},
        {"broken/bad_layer.json",
         "file 'broken/bad_layer.json', object 'Enemy', field 'layer': expected a layer number 0-31, got 40"},
        {"broken/bad_transform.json",
         "file 'broken/bad_transform.json', object 'Enemy', field 'transform.localPosition': expected an "
         "array of 3 numbers, got an array of 2"},
        {"broken/cycle_a.json",
         "file 'broken/cycle_a.json', object 'Enemy', field 'TestBrain.projectile': cannot load "
         "'broken/cycle_b.json': file 'broken/cycle_b.json', object 'Enemy', field 'TestBrain.projectile': "
         "cannot load 'broken/cycle_a.json': file 'broken/cycle_a.json': the file refers back to itself "
         "through its references"},
        {"broken/not_a_template.json",
         "file 'broken/not_a_template.json', field 'kind': expected a template file, got \"asset\""},
        {"broken/nameless_child.json",
         "file 'broken/nameless_child.json', object 'Enemy/Gun', field 'name': every object needs a "
         "non-empty \"name\" string"},
        {"broken/no_such_file.json", "file 'broken/no_such_file.json': no such file in the content folder"},
    };
    // Starts capturing before the first load and is checked at the very end, so it covers every
    // refusal in this test. Errors are handed to the caller through lastError and must not be
    // logged as well.
    test::LogCapture log;
    for (const Broken& c : cases) {
        // A new library for each case, so neither a cached asset nor an error left by an earlier
        // file can influence the result.
        AssetLibrary library(test::FixturePath());
        EXPECT_EQ(library.LoadTemplate(c.file), nullptr) << c.file;
        EXPECT_EQ(library.lastError().ToString(), c.message) << c.file;
        // Refused files are not cached: asking again gives the same refusal.
        EXPECT_EQ(library.LoadTemplate(c.file), nullptr) << c.file;
    }
    AssetLibrary library(test::FixturePath());
    // This file is loaded as an asset, not a template. There is no object to name, so the message
    // goes straight from the file to the field, which starts with the asset's type name.
    EXPECT_EQ(library.Load<test::TestTable>("broken/bad_asset_field.json"), nullptr);
    EXPECT_EQ(library.lastError().ToString(),
              "file 'broken/bad_asset_field.json', field 'TestTable.countExperience[1]': expected an "
              "integer, got a string");
    EXPECT_TRUE(log.lines().empty());
}

// A component whose designer list of objects sits behind a setter.
class Waypoints : public Component {
public:
    const std::vector<Handle<SceneObject>>& points() const { return points_; }
    // Copies the list it is given, so handles filled in later in the caller's list would not reach
    // points_.
    void setPoints(const std::vector<Handle<SceneObject>>& p) { points_ = p; }
    static void Describe(TypeInfo<Waypoints>& t) {
        // Registers a getter and setter pair instead of the member itself, so a reader has no
        // access to the stored handles and can only pass in a finished value.
        t.Setting("points", &Waypoints::points, &Waypoints::setPoints);
    }

private:
    std::vector<Handle<SceneObject>> points_;
};

// References can only be fixed up inside fields: a setting holding them is refused, not read into
// a temporary that is gone by the time the references are resolved.
TEST(BrokenContent, ReferencesBehindASettingAreRefused) {
    TypeRegistry::Global().Add<Waypoints>();
    // The reference names the template's own root, an object that does exist. The refusal is
    // therefore about where the reference stands, not about a target that cannot be found.
    const Json file = Json::parse(R"({"kind": "template", "root": {"name": "Path", "components": [
        {"type": "Waypoints", "fields": {"points": [{"object": "Path"}]}}]}})");
    AssetLibrary library(test::FixturePath());
    EXPECT_EQ(library.ReadTemplate(file, "path.json"), nullptr);
    // Looks only for the telling part of the message, so the wording around it can change without
    // breaking this test.
    EXPECT_NE(library.lastError().ToString().find("a reference can only be given to a field"),
              std::string::npos)
        << library.lastError().ToString();
}

// A component whose setter throws on a value it does not expect, and an asset type whose file
// loader throws.
class Fussy : public Component {
public:
    int size() const { return size_; }
    // Throws before assigning, so a refused value leaves the old size in place. 10 is still
    // accepted; 11 is the first value to throw.
    void setSize(int v) {
        if (v > 10) throw std::length_error("size too large for the buffer");
        size_ = v;
    }
    static void Describe(TypeInfo<Fussy>& t) { t.Setting("size", &Fussy::size, &Fussy::setSize); }

private:
    int size_ = 0;
};
// An asset type whose loader ignores its arguments and throws on every call, so loading it fails
// whatever the file holds.
struct FussyAsset {
    static void Describe(TypeInfo<FussyAsset>& t) {
        t.AssetLoader([](const std::string&, std::string&) -> std::shared_ptr<const FussyAsset> {
            throw std::runtime_error("decoder failed");
        });
    }
};

// Whatever a reader throws becomes the file's error, named as any other, and the file can be asked
// for again (it is not left marked as being loaded).
TEST(BrokenContent, WhatReadersThrowBecomesTheFilesError) {
    TypeRegistry::Global().Add<Fussy>();
    // 99 is above the setter's limit of 10, so the exception starts inside setSize while the
    // template is being read. It must not leave ReadTemplate: the expected error joins the place
    // of the field with the exception's own text.
    const Json file = Json::parse(R"({"kind": "template", "root": {"name": "Box", "components": [
        {"type": "Fussy", "fields": {"size": 99}}]}})");
    AssetLibrary library(test::FixturePath());
    EXPECT_EQ(library.ReadTemplate(file, "box.json"), nullptr);
    EXPECT_EQ(library.lastError().ToString(),
              "file 'box.json', object 'Box', field 'Fussy.size': cannot read the value: size too large for "
              "the buffer");
    // The second pass is the real check. If the exception had left the file marked as loading,
    // asking again would report that the file refers back to itself instead of repeating the
    // decoder's error.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(library.Load<FussyAsset>("broken/assets/fake.png"), nullptr);
        EXPECT_EQ(library.lastError().ToString(),
                  "file 'broken/assets/fake.png': cannot load the file: decoder failed");
    }
}

// A scene nested absurdly deep is refused with a message, not read until the stack runs out.
TEST(BrokenContent, ObjectsNestedTooDeepAreRefused) {
    test::RegisterContentTestTypes();
    // The tree is built from the inside out, starting with the innermost object.
    Json leaf = Json::object();
    leaf["name"] = "Leaf";
    // Each pass puts the tree so far under a new parent. After 400 passes there are 401 nested
    // objects, 400 named N around the leaf, well past the limit of 256.
    for (int i = 0; i < 400; ++i) {
        Json parent = Json::object();
        parent["name"] = "N";
        // Moved, not copied: copying would duplicate the whole tree on every pass. The moved-from
        // variable is given the new parent on the next line, before it is read again.
        parent["children"] = Json::array({std::move(leaf)});
        leaf = std::move(parent);
    }
    // The nested tree becomes the single top-level object of an otherwise ordinary scene, leaving
    // its depth as the reason for refusal.
    Json scene = Json::object();
    scene["kind"] = "scene";
    scene["name"] = "Deep";
    scene["objects"] = Json::array({std::move(leaf)});
    test::TestScene ts;
    AssetLibrary library(test::FixturePath());
    // The scene is refused already when it is registered, and the reason is kept in the library
    // passed in.
    EXPECT_FALSE(RegisterSceneJson(ts.engine(), library, scene, "deep.json"));
    EXPECT_NE(library.lastError().ToString().find("objects are nested more than 256 deep"), std::string::npos)
        << library.lastError().ToString();
}

}  // namespace
}  // namespace eng
