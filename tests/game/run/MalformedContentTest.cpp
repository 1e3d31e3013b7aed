// A corpus of malformed content: each case is one mutation of a real file of the content folder
// (a value replaced at a member, a member removed, or the text itself edited), loaded from a copy of
// the folder the way the game loads it. Each is refused, or for optional values warned about, with
// one message naming the file, the object and the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/JsonText.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/GameTypes.h"
#include "tests/support/TestScene.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// Set and Remove work on the parsed JSON, and the file is then written out again from that. Text
// works on the raw characters, which is the way to make input that a parsed value cannot hold,
// such as a key given twice or a number too large for a double.
enum class Edit {
    Set,     // the member at `member` becomes the JSON `value`
    Remove,  // the member at `member` is removed
    Text,    // the first `member` in the file's text becomes `value`
};

// The table fills this struct by position, so a new field belongs at the end with a default, as
// `warning` has. `object` and `component` may be null. The other pointers may not: `namedObject`
// and `namedField` are dereferenced by the test to see whether they are empty.
struct Case {
    // Relative to the content folder. The message must quote this same path, as in file
    // 'loot/Coin.json'.
    const char* file;
    // Where the member is: an object path and a component type ("fields" of that component), an
    // object path alone (the object's own keys), or neither (the file's top, for data assets and
    // files of their own kind).
    const char* object;
    // Compared with the "type" of the object's components, the first match being taken. It has no
    // effect while `object` is null, since the search then stops at the file's top.
    const char* component;
    Edit edit;
    // As a pointer it must start with '/', or the JSON library throws. As text it must match the
    // file's own spacing and number format, and its first occurrence has to be the one meant.
    const char* member;  // a JSON pointer from there ("/Entries/0/SpawnerObject"), or text to find
    // For Set this is parsed as JSON, so a string needs its own inner quotes: "\"Infinity\"" puts
    // the string in, not a number. For Text it is pasted in raw, with DEEP expanded. Remove uses
    // it only in the failure label.
    const char* value;
    // What the message names besides the file: the object ("" for none), the field, and the problem.
    const char* namedObject;
    // Matched in full between quotes, with the component or asset type in front and array
    // positions in brackets, as in field 'SpawnersManager.Entries[0].SpawnerObject'. A message
    // that names only the enclosing list does not pass.
    const char* namedField;
    // Any part of the message will do, so a case can give the whole sentence or just its telling
    // end, such as "got 100000".
    const char* problem;
    // When true the load must succeed and leave exactly one warning, and the name and problem
    // checks are made on that warning instead of on the library's last error.
    bool warning = false;
};

// Files named by these constants are also loaded unmutated by the last test, which lists them by
// hand. A constant added here should be added there too.
constexpr const char* kDemo = "scenes/DemoScene.json";
constexpr const char* kRunner = "templates/enemies/Runner.json";
constexpr const char* kWalker = "templates/enemies/Walker.json";
constexpr const char* kBrute = "templates/enemies/Brute.json";
constexpr const char* kPistol = "weapons/templates/Pistol1.json";
constexpr const char* kShotgun = "weapons/templates/Shotgun1.json";
constexpr const char* kBullet = "weapons/templates/PistolBullet.json";
constexpr const char* kGem = "templates/gems/SmallGem.json";
constexpr const char* kBurst = "loot/templates/CoinBurst.json";
constexpr const char* kCoin = "loot/Coin.json";
constexpr const char* kCatalogue = "data/Catalogue.json";
constexpr const char* kPhysics = "physics/Enemy.json";

// Each case starts from the original text of its file, so cases do not build on each other and
// their order is free. For example, setting "/speed" to -1104 on Runner's EnemyController replaces
// that one value in the component's "fields". The load must then fail with a message holding file
// 'templates/enemies/Runner.json', object 'Runner', field 'EnemyController.speed' and "must be at
// least 0, got -1104". Changing a content file or the wording of a message can therefore require a
// change here.
const Case kCases[] = {
    // Numbers a double cannot hold, anywhere (the JSON reader refuses them before any field).
    {kDemo, nullptr, nullptr, Edit::Text, "\"intensity\": 1", "\"intensity\": 1e400", "", "",
     "number overflow parsing '1e400'"},
    {kRunner, nullptr, nullptr, Edit::Text, "\"speed\": 1104.0", "\"speed\": 1104.0, \"unknown\": -1e400", "",
     "", "number overflow parsing '-1e400'"},
    {kCoin, nullptr, nullptr, Edit::Text, "\"stackCount\": 2", "\"stackCount\": 2e999", "", "",
     "number overflow"},
    {kCatalogue, nullptr, nullptr, Edit::Text, "\"Level\": 0", "\"Level\": 1e309", "", "", "number overflow"},
    {"meshes/Box.json", nullptr, nullptr, Edit::Text, "\"builder\"", "\"x\": 1e400, \"builder\"", "", "",
     "number overflow"},
    // Duplicate keys: the last one no longer wins silently.
    {kRunner, nullptr, nullptr, Edit::Text, "\"MaxHP\": 10.0", "\"MaxHP\": 10.0, \"MaxHP\": 99", "",
     "root.components[5].fields", "duplicate key 'MaxHP'"},
    {kDemo, nullptr, nullptr, Edit::Text, "\"kind\": \"scene\"", "\"kind\": \"scene\", \"kind\": \"scene\"",
     "", "", "duplicate key 'kind'"},
    {kCoin, nullptr, nullptr, Edit::Text, "\"stackCount\": 2", "\"stackCount\": 2, \"stackCount\": 3", "",
     "fields", "duplicate key 'stackCount'"},
    {kCatalogue, nullptr, nullptr, Edit::Text, "\"Name\": \"Pistol\"",
     "\"Name\": \"Pistol\", \"Name\": \"Gun\"", "", "fields.Weapons[0]", "duplicate key 'Name'"},
    {kPistol, nullptr, nullptr, Edit::Text, "\"name\": \"Muzzle\"",
     "\"name\": \"Muzzle\", \"name\": \"Barrel\"", "", "root.children[0]", "duplicate key 'name'"},
    {"sounds/Hit.json", nullptr, nullptr, Edit::Text, "\"kind\"", "\"volume\": 1, \"volume\": 1, \"kind\"",
     "", "", "duplicate key 'volume'"},
    // Nesting far beyond any file: refused while parsing.
    {kGem, nullptr, nullptr, Edit::Text, "\"isTrigger\": true", "\"isTrigger\": true, \"deep\": DEEP", "", "",
     "values are nested more than 1000 deep"},
    // Infinity where a finite number belongs.
    {kRunner, "Runner", "EnemyController", Edit::Set, "/speed", "\"Infinity\"", "Runner",
     "EnemyController.speed", "Infinity is not allowed here: expected a finite number"},
    {kDemo, "Player", "PlayerController_Stickman", Edit::Set, "/speedWalk", "\"Infinity\"", "Player",
     "PlayerController_Stickman.speedWalk", "expected a finite number"},
    {kDemo, "Player", "RigidBody", Edit::Set, "/mass", "\"-Infinity\"", "Player", "RigidBody.mass",
     "expected a finite number"},
    {kBullet, "PistolBullet", "ProjectilePropogator", Edit::Set, "/Speed", "\"Infinity\"", "PistolBullet",
     "ProjectilePropogator.Speed", "expected a finite number"},
    {kDemo, "Sun", "Light", Edit::Set, "/intensity", "\"Infinity\"", "Sun", "Light.intensity",
     "expected a finite number"},
    {kRunner, "Runner", nullptr, Edit::Set, "/transform/localScale", "[1, \"Infinity\", 1]", "Runner",
     "transform.localScale", "expected a finite number"},
    // Numbers beyond a float.
    {kWalker, "Walker", "EnemyController", Edit::Set, "/speed", "1e39", "Walker", "EnemyController.speed",
     "out of range for a float"},
    {kCoin, nullptr, nullptr, Edit::Set, "/fields/stackCount", "3000000000", "", "Coin.stackCount",
     "integer 3000000000 is out of range"},
    // Spawn timetable and spawners.
    {kDemo, "Waves/Walkers", "RandomSpawner", Edit::Set, "/interval", "0", "Waves/Walkers",
     "RandomSpawner.interval", "must be at least 0.01, got 0"},
    {kDemo, "Waves/Walkers", "RandomSpawner", Edit::Set, "/interval", "-1", "Waves/Walkers",
     "RandomSpawner.interval", "must be at least 0.01, got -1"},
    {kDemo, "Waves/FirstRing", "CircularSpawner", Edit::Set, "/interval", "0", "Waves/FirstRing",
     "CircularSpawner.interval", "must be at least 0.01"},
    {kDemo, "Waves/Horde", "RandomSpawner", Edit::Set, "/CountPerSpawn", "2000000000", "Waves/Horde",
     "RandomSpawner.CountPerSpawn", "must be between 0 and 1000, got 2000000000"},
    {kDemo, "Waves/Horde", "RandomSpawner", Edit::Set, "/CountPerSpawn", "-5", "Waves/Horde",
     "RandomSpawner.CountPerSpawn", "must be between 0 and 1000, got -5"},
    {kDemo, "Waves/Walkers", "RandomSpawner", Edit::Set, "/SpawnDistanceMinMax", "[30, 10]", "Waves/Walkers",
     "RandomSpawner.SpawnDistanceMinMax", "the minimum (x) 30 is above the maximum (y) 10"},
    {kDemo, "Waves/Walkers", "RandomSpawner", Edit::Set, "/SpawnDistanceMinMax", "[-5, 10]", "Waves/Walkers",
     "RandomSpawner.SpawnDistanceMinMax", "x must be at least 0, got -5"},
    {kDemo, "Waves/Rings", "CircularSpawner", Edit::Set, "/SpawnDistanceMinMax", "[20, 5]", "Waves/Rings",
     "CircularSpawner.SpawnDistanceMinMax", "is above the maximum"},
    {kDemo, "Waves/Rings", "CircularSpawner", Edit::Set, "/UnitDistance", "0", "Waves/Rings",
     "CircularSpawner.UnitDistance", "must be above 0, got 0"},
    {kDemo, "Waves/Horde", "RandomSpawner", Edit::Set, "/SpawnLimit", "-2", "Waves/Horde",
     "RandomSpawner.SpawnLimit", "must be at least -1, got -2"},
    {kDemo, "Waves", "SpawnersManager", Edit::Set, "/Entries/0/SpawnerObject", "null", "Waves",
     "SpawnersManager.Entries[0].SpawnerObject", "is required, got null"},
    {kDemo, "Waves", "SpawnersManager", Edit::Remove, "/Entries/3/SpawnerObject", "", "Waves",
     "SpawnersManager.Entries[3].SpawnerObject", "is required, not given"},
    {kDemo, "Waves", "SpawnersManager", Edit::Set, "/Entries/1/StartTime", "-10", "Waves",
     "SpawnersManager.Entries[1].StartTime", "must be at least 0, got -10"},
    {kDemo, "Waves", "SpawnersManager", Edit::Set, "/Entries/1/EndTime", "-3", "Waves",
     "SpawnersManager.Entries[1].EndTime", "must be at least -1, got -3"},
    {kDemo, "Waves", "SpawnersManager", Edit::Set, "/Entries/2/SpawnerObject",
     "{\"object\": \"Waves/Nobody\"}", "Waves", "SpawnersManager.Entries[2].SpawnerObject",
     "no object 'Waves/Nobody' in this file"},
    // Weapons and rounds.
    {kPistol, "Pistol1", "wep_GenericBulletShooter", Edit::Set, "/StartProjectileCount", "-3", "Pistol1",
     "wep_GenericBulletShooter.StartProjectileCount", "must be between 1 and 100, got -3"},
    {kShotgun, "Shotgun1", "wep_GenericBulletShooter", Edit::Set, "/StartProjectileCount", "0", "Shotgun1",
     "wep_GenericBulletShooter.StartProjectileCount", "must be between 1 and 100, got 0"},
    {kShotgun, "Shotgun1", "wep_GenericBulletShooter", Edit::Set, "/StartProjectileCount", "100000",
     "Shotgun1", "wep_GenericBulletShooter.StartProjectileCount", "got 100000"},
    {kPistol, "Pistol1", "wep_GenericBulletShooter", Edit::Set, "/Cooldown", "0", "Pistol1",
     "wep_GenericBulletShooter.Cooldown", "must be at least 0.01, got 0"},
    {kPistol, "Pistol1", "wep_GenericBulletShooter", Edit::Set, "/StartDelay", "-1", "Pistol1",
     "wep_GenericBulletShooter.StartDelay", "must be at least 0, got -1"},
    {kPistol, "Pistol1", "wep_GenericBulletShooter", Edit::Set, "/StartContactDamage", "-10", "Pistol1",
     "wep_GenericBulletShooter.StartContactDamage", "must be at least 0, got -10"},
    {kPistol, "Pistol1", "wep_TargetFinder", Edit::Set, "/Range", "-7", "Pistol1", "wep_TargetFinder.Range",
     "must be at least 0, got -7"},
    {kPistol, "Pistol1", "wep_GenericBulletShooter", Edit::Set, "/ProjectilePrefab",
     "{\"asset\": \"weapons/templates/NoSuchRound.json\"}", "Pistol1",
     "wep_GenericBulletShooter.ProjectilePrefab", "no such file in the content folder"},
    {kBullet, "PistolBullet", "GenericProjectile", Edit::Set, "/ContactForce", "-30", "PistolBullet",
     "GenericProjectile.ContactForce", "must be at least 0, got -30"},
    {kBullet, "PistolBullet", "SphereCollider", Edit::Set, "/radius", "-0.2", "PistolBullet",
     "SphereCollider.radius", "must be at least 0, got -0.2"},
    // Enemies.
    {kRunner, "Runner", "HealthController", Edit::Set, "/MaxHP", "-10", "Runner", "HealthController.MaxHP",
     "must be above 0, got -10"},
    {kBrute, "Brute", "HealthController", Edit::Set, "/MaxHP", "0", "Brute", "HealthController.MaxHP",
     "must be above 0, got 0"},
    {kWalker, "Walker", "HealthController", Edit::Set, "/currentHP", "-1", "Walker",
     "HealthController.currentHP", "must be at least 0, got -1"},
    {kRunner, "Runner", "EnemyController", Edit::Set, "/speed", "-1104", "Runner", "EnemyController.speed",
     "must be at least 0, got -1104"},
    {kRunner, "Runner", "EnemyController", Edit::Set, "/smallCrystalChance", "80", "Runner",
     "EnemyController.smallCrystalChance", "must be between 0 and 1, got 80"},
    {kWalker, "Walker", "EnemyController", Edit::Set, "/coinsChance", "-0.5", "Walker",
     "EnemyController.coinsChance", "must be between 0 and 1, got -0.5"},
    {kWalker, "Walker", "RigidBody", Edit::Set, "/mass", "-1.5", "Walker", "RigidBody.mass",
     "must be above 0, got -1.5"},
    {kWalker, "Walker", "RigidBody", Edit::Set, "/mass", "0", "Walker", "RigidBody.mass",
     "must be above 0, got 0"},
    {kWalker, "Walker", "RigidBody", Edit::Set, "/drag", "-4", "Walker", "RigidBody.drag",
     "must be at least 0"},
    {kRunner, "Runner", "CapsuleCollider", Edit::Set, "/height", "-1.8", "Runner", "CapsuleCollider.height",
     "must be at least 0, got -1.8"},
    {kRunner, "Runner", "EnemyController", Edit::Set, "/crystalPrefabs/0", "{\"asset\": \"loot/Coin.json\"}",
     "Runner", "EnemyController.crystalPrefabs[0]", "expected a template file"},
    {kRunner, "Runner", "Animator", Edit::Set, "/cullingMode", "\"Sometimes\"", "Runner",
     "Animator.cullingMode", "unknown"},
    // Transforms: scale, rotation.
    {kRunner, "Runner", nullptr, Edit::Set, "/transform/localScale", "[0, 0, 0]", "Runner",
     "transform.localScale", "x must not be 0, got 0"},
    {kGem, "SmallGem/Look", nullptr, Edit::Set, "/transform/localScale", "[1, 0, 1]", "SmallGem/Look",
     "transform.localScale", "y must not be 0"},
    {kDemo, "Sun", nullptr, Edit::Set, "/transform/localRotation", "[0, 0, 0, 0]", "Sun",
     "transform.localRotation", "a rotation needs a non-zero length"},
    {kDemo, "CameraRig/Main Camera", nullptr, Edit::Set, "/transform/localRotation", "[0, 0, 0]",
     "CameraRig/Main Camera", "transform.localRotation", "expected an array of 4 numbers"},
    {kRunner, "Runner/Hips", nullptr, Edit::Set, "/transform/localPosition", "[0, \"up\", 0]", "Runner/Hips",
     "transform.localPosition", "expected an array of 3 numbers"},
    {kGem, "SmallGem", nullptr, Edit::Set, "/layer", "32", "SmallGem", "layer",
     "expected a layer number 0-31"},
    {kGem, "SmallGem", nullptr, Edit::Set, "/tag", "7", "SmallGem", "tag", "expected a string"},
    {kGem, "SmallGem", nullptr, Edit::Set, "/active", "\"yes\"", "SmallGem", "active", "expected a boolean"},
    {kGem, "SmallGem", nullptr, Edit::Set, "/name", "\"\"", "", "name", "every object needs a non-empty"},
    {kGem, "SmallGem", nullptr, Edit::Set, "/name", "\"Small/Gem\"", "", "name", "cannot contain '/'"},
    // Colours.
    {kDemo, "CameraRig/Main Camera", "Camera", Edit::Set, "/backgroundColor", "[1e30, 0, 0]",
     "CameraRig/Main Camera", "Camera.backgroundColor",
     "colour component r must be between 0 and 16, got 1e+30"},
    {kDemo, "CameraRig/Main Camera", "Camera", Edit::Set, "/backgroundColor", "[0.1, 0.1, 0.1, -1]",
     "CameraRig/Main Camera", "Camera.backgroundColor", "colour component a must be between 0 and 16"},
    {kDemo, "CameraRig/Main Camera", "Camera", Edit::Set, "/fieldOfView", "0", "CameraRig/Main Camera",
     "Camera.fieldOfView", "must be between 1 and 179, got 0"},
    {kDemo, "Sun", "Light", Edit::Set, "/intensity", "-2", "Sun", "Light.intensity",
     "must be at least 0, got -2"},
    // Particles and sound sources.
    {kBurst, "CoinBurst", "ParticleSystem", Edit::Set, "/duration", "-1", "CoinBurst",
     "ParticleSystem.duration", "must be at least 0, got -1"},
    {kBurst, "CoinBurst", "ParticleSystem", Edit::Set, "/maxParticles", "2000000000", "CoinBurst",
     "ParticleSystem.maxParticles", "must be between 0 and 100000"},
    {kBurst, "CoinBurst", "ParticleSystem", Edit::Set, "/startSpeed", "{\"min\": 5, \"max\": 1}", "CoinBurst",
     "ParticleSystem.startSpeed.max", "must not be below min (5), got 1"},
    {kBurst, "CoinBurst", "ParticleSystem", Edit::Set, "/startSize", "{\"min\": 3, \"max\": 0.5}",
     "CoinBurst", "ParticleSystem.startSize.max", "must not be below min (3), got 0.5"},
    {kBurst, "CoinBurst", "ParticleSystem", Edit::Set, "/emission/bursts/0/minCount", "9", "CoinBurst",
     "ParticleSystem.emission.bursts[0].maxCount", "must not be below minCount (9)"},
    {kBurst, "CoinBurst", "ParticleSystem", Edit::Set, "/emission/bursts/0/probability", "2", "CoinBurst",
     "ParticleSystem.emission.bursts[0].probability", "must be between 0 and 1, got 2"},
    {kBurst, "CoinBurst", "AudioSource", Edit::Set, "/volume", "3", "CoinBurst", "AudioSource.volume",
     "must be between 0 and 1, got 3"},
    {kBurst, "CoinBurst", "AudioSourceRandomizer", Edit::Set, "/audioClipList/0",
     "{\"asset\": \"sounds/None.wav\"}", "CoinBurst", "AudioSourceRandomizer.audioClipList[0]",
     "no such file"},
    // Data assets.
    {kCoin, nullptr, nullptr, Edit::Set, "/fields/stackCount", "-1000000", "", "Coin.stackCount",
     "must be between 1 and 1000000, got -1000000"},
    {kCoin, nullptr, nullptr, Edit::Set, "/fields/stackCount", "-1e6", "", "Coin.stackCount",
     "expected an integer"},
    {kCoin, nullptr, nullptr, Edit::Set, "/fields/stackCount", "0", "", "Coin.stackCount", "got 0"},
    {kCoin, nullptr, nullptr, Edit::Set, "/fields/prefabAward", "{\"asset\": \"loot/Coin.json\"}", "",
     "Coin.prefabAward", "refers back to itself"},
    {kCoin, nullptr, nullptr, Edit::Set, "/type", "\"Nothing\"", "", "type", "unknown type 'Nothing'"},
    {kCoin, nullptr, nullptr, Edit::Set, "/fields", "[]", "", "Coin",
     "expected an object, got an array of 0"},
    {kPhysics, nullptr, nullptr, Edit::Set, "/fields/friction", "-1", "", "PhysicsMaterial.friction",
     "must be at least 0, got -1"},
    {kPhysics, nullptr, nullptr, Edit::Set, "/fields/bounciness", "1.5", "", "PhysicsMaterial.bounciness",
     "must be between 0 and 1, got 1.5"},
    {kCatalogue, nullptr, nullptr, Edit::Set, "/fields/Weapons/0/Levels/0/ItemPrefab",
     "{\"asset\": \"templates/Missing.json\"}", "", "LevelingContents.Weapons[0].Levels[0].ItemPrefab",
     "no such file"},
    {kCatalogue, nullptr, nullptr, Edit::Set, "/fields/Weapons/0/Levels/0/Level", "1.5", "",
     "LevelingContents.Weapons[0].Levels[0].Level", "expected an integer"},
    // The run's own objects.
    {kDemo, "Run", "LevelingManager", Edit::Set, "/LevelingData", "null", "Run",
     "LevelingManager.LevelingData", "is required, got null"},
    {kDemo, "Run", "LevelingManager", Edit::Remove, "/LevelingData", "", "Run",
     "LevelingManager.LevelingData", "is required, got null"},
    {kDemo, "Run", "LevelingManager", Edit::Set, "/LevelingData", "{\"asset\": \"loot/Coin.json\"}", "Run",
     "LevelingManager.LevelingData", "'Coin' is not a LevelingContents"},
    {kDemo, "Run", "LevelManager", Edit::Set, "/player",
     "{\"object\": \"Player\", \"component\": \"Camera\"}", "Run", "LevelManager.player",
     "'Camera' is not a PlayerController"},
    {kDemo, "Run", "LevelManager", Edit::Set, "/terrainLayerMask", "-1", "Run",
     "LevelManager.terrainLayerMask", "layer mask -1 is out of range"},
    {kDemo, "Player", "LevelingCharacter", Edit::Set, "/BaseWeaponsSlots", "-1", "Player",
     "LevelingCharacter.BaseWeaponsSlots", "must be between 0 and 64, got -1"},
    {kDemo, "Player", "RigidBody", Edit::Set, "/mass", "-70", "Player", "RigidBody.mass",
     "must be above 0, got -70"},
    {kDemo, "Player", "CapsuleCollider", Edit::Set, "/radius", "-0.3", "Player", "CapsuleCollider.radius",
     "must be at least 0"},
    {kDemo, "Player", "HealthController", Edit::Set, "/MaxHP", "-100", "Player", "HealthController.MaxHP",
     "must be above 0, got -100"},
    // An optional value the game starts without: loaded, with one warning.
    {kDemo, "Player", "LevelingCharacter", Edit::Set, "/StartingWeapon", "\"Bazooka\"", "Player",
     "LevelingCharacter.StartingWeapon", "names no weapon 'Bazooka'", true},
    {kDemo, "Player", "LevelingCharacter", Edit::Set, "/StartingArtifact", "\"Amulet\"", "Player",
     "LevelingCharacter.StartingArtifact", "names no artifact 'Amulet'", true},
};

// Where a case's member lives in the file's JSON.
Json* Locate(Json& file, const Case& c) {
    // With no object the pointer starts at the top of the file, which is why data assets spell out
    // "/fields/stackCount" where a component case writes just "/speed".
    if (!c.object) return &file;
    // The object matched so far on the path; after the loop it is the one that the whole path
    // names.
    Json* node = nullptr;
    std::string rest = c.object;
    // A scene has a list of top-level objects to search, a template a single root. Just one of
    // `level` and `root` is set at the start, so a case that names an object must belong to a
    // scene or a template file.
    Json* level = file["kind"] == "scene" ? &file["objects"] : nullptr;
    Json* root = file["kind"] == "template" ? &file["root"] : nullptr;
    // One path segment is used up per turn. "Waves/Walkers" first gives name "Waves" and rest
    // "Walkers", then name "Walkers" and an empty rest, which ends the loop.
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        // Without a slash `slash` is npos, and substr then takes everything that is left, which is
        // the last segment.
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        // The template's root can match only the first segment. Clearing `root` sends the later
        // turns to the children list, so "Runner/Hips" checks the root's own name and then looks
        // for Hips below it.
        if (root) {
            node = root;
            root = nullptr;
        } else {
            node = nullptr;
            // There is no early exit, so among siblings of the same name the last one is taken.
            for (Json& o : *level)
                if (o["name"] == name) node = &o;
        }
        // For a template this is where the root's name is compared with the path. A null result
        // makes the test report that the case does not fit the file.
        if (!node || (*node)["name"] != name) return nullptr;
        // Asked with contains() first, because operator[] on a missing key would add a null
        // "children" member to the very JSON that is about to be written out.
        level = node->contains("children") ? &(*node)["children"] : nullptr;
        // The path goes on but this object has no children, so the next turn would have no list to
        // search.
        if (!rest.empty() && !level) return nullptr;
    }
    // Without a component the pointer starts at the object itself, which is how
    // "/transform/localScale", "/layer" and "/name" are reached.
    if (!c.component) return node;
    // The pointer starts inside "fields", so a case cannot reach the component's "type" this way.
    for (Json& comp : (*node)["components"])
        if (comp["type"] == c.component) return &comp["fields"];
    // The object exists but has no component of that type.
    return nullptr;
}

// Read as binary so that the bytes written back after a case are exactly those the file had. A
// file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text of the case's file after its mutation; "" when the case does not fit the file.
std::string Mutate(const std::string& original, const Case& c) {
    // Handled before any parsing, since the result is often not valid JSON and must reach the
    // loader exactly as spliced.
    if (c.edit == Edit::Text) {
        // Finding nothing means that the content file has changed since the case was written. The
        // empty result makes that an error of the case, not a load that happens to succeed.
        const size_t at = original.find(c.member);
        if (at == std::string::npos) return "";
        std::string value = c.value;
        // DEEP stands for 5000 arrays inside one another, well past the 1000 levels named in the
        // expected message, without spelling out ten thousand brackets in the table.
        if (const size_t deep = value.find("DEEP"); deep != std::string::npos)
            value.replace(deep, 4, std::string(5000, '[') + std::string(5000, ']'));
        // Only the matched characters are replaced. For "\"Level\": 0", found at `at` and 10
        // characters long, the kept tail starts at `at` + 10, so commas and braces after the
        // number stay in place.
        return original.substr(0, at) + value + original.substr(at + std::string(c.member).size());
    }
    Json j;
    JsonTextError bad;
    // The original has to parse, so a failure here concerns the content file itself and not the
    // mutation.
    if (!ParseJsonText(original, j, bad)) return "";
    Json* at = Locate(j, c);
    if (!at) return "";
    // Relative to what Locate returned. Array positions are plain numbers, as in
    // "/emission/bursts/0/minCount".
    const Json::json_pointer ptr(c.member);
    if (c.edit == Edit::Remove) {
        // Removing a member that is not there would leave the content as it was and the case would
        // test nothing.
        if (!at->contains(ptr)) return "";
        // The member is erased through its owner: "/Entries/3/SpawnerObject" splits into the owner
        // "/Entries/3" and the key "SpawnerObject". Erasing by a string key works on objects only,
        // so a Remove case cannot take an element out of an array.
        at->at(ptr.parent_pointer()).erase(ptr.back());
    } else {
        // Only the owner has to exist, so Set can also add a member that the file leaves at its
        // default. Without this check operator[] would create the missing levels, and a misspelt
        // path would go unnoticed.
        if (!at->contains(ptr.parent_pointer())) return "";
        (*at)[ptr] = Json::parse(c.value);
    }
    // The layout may differ from the original file's, which does not matter to a JSON reader; the
    // test puts the original text back afterwards.
    return j.dump(2);
}

// The tests edit files in place, so they work on a private copy and the real content folder is
// only read.
struct MalformedContent : ::testing::Test {
    // The process id keeps test programs running at the same time out of each other's copies.
    // Tests within one process share the path, so each must start from a fresh copy.
    fs::path root = fs::temp_directory_path() / ("arena-malformed-" + std::to_string(::getpid()));

    void SetUp() override {
        // Needed before the first load, because Load looks up data asset types by name in the type
        // registry. It runs again for the second test of the same process.
        RegisterGameTypes();
        // Clears what an interrupted run with the same process id may have left, since fs::copy
        // reports an error for a file that already exists. A folder that is not there is no error
        // for remove_all.
        fs::remove_all(root);
        fs::copy(AssetLibrary::DefaultRoot(), root, fs::copy_options::recursive);
    }
    // Runs after a failed ASSERT as well, so a file left in its mutated state goes with the copy.
    void TearDown() override { fs::remove_all(root); }

    // Loads the file as the game does; false with `error` when refused.
    bool Load(AssetLibrary& library, const std::string& file) {
        // The file is read once here just to learn its kind. If this read is refused there is no
        // kind to go by, and the test takes the message from the library as for a later refusal.
        Json j;
        if (!library.ReadJson(file, j)) return false;
        // A file without a "kind" gives "" and goes on to the data asset branch at the end.
        const std::string kind = j.value("kind", "");
        if (kind == "scene") {
            // Registering a scene needs an engine, so one is made for this call alone and is gone
            // when the block ends. The caller sees just the result and what the library recorded.
            test::TestScene scene;
            return RegisterSceneFile(scene.engine(), library, file);
        }
        // For this and the kinds below, a null result counts as refused.
        if (kind == "template") return library.LoadTemplate(file) != nullptr;
        if (kind == "mesh") return library.Load<Mesh>(file) != nullptr;
        if (kind == "material") return library.Load<Material>(file) != nullptr;
        if (kind == "sound") return library.Load<AudioClip>(file) != nullptr;
        // An unknown type name must not end the load here, since the loader has to report it: with
        // "type" set to "Nothing", Find gives null, SceneObject is passed as the expected type,
        // and LoadAsset is still called to produce "unknown type 'Nothing'".
        const TypeDesc* type = TypeRegistry::Global().Find(j.value("type", ""));
        return library.LoadAsset(file, type ? *type : *TypeOf<SceneObject>()) != nullptr;
    }
};

// For each case the file is overwritten with its mutation, loaded through a new library, checked
// against the expected message and put back. Checks on the message use EXPECT, so one wrong
// message does not hide the cases after it.
TEST_F(MalformedContent, EachMutationIsRefusedOrWarnedNamingFileObjectAndField) {
    // A floor on the size of the table, so that a large part of it cannot drop out unnoticed.
    EXPECT_GE(std::size(kCases), 80u);
    for (const Case& c : kCases) {
        const fs::path path = root / c.file;
        const std::string original = ReadText(path);
        const std::string broken = Mutate(original, c);
        // Added to the failures, as all cases run in one test and a bare line number would not
        // tell which one failed.
        const std::string label = std::string(c.file) + " " + c.member + " = " + c.value;
        // Stops the whole test, since loading an empty file would also be refused and could look
        // like a case at work. Nothing has been written yet at this point.
        ASSERT_FALSE(broken.empty()) << "the case does not fit the file: " << label;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the library opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << broken;

        // A new library per case, so no loaded asset, error or warning of the case before can
        // affect this one.
        AssetLibrary library(root);
        const bool loaded = Load(library, c.file);
        // Taken whether or not the load failed, so that an unexpected refusal of a warning case
        // prints its reason.
        std::string said = library.lastError().ToString();
        if (c.warning) {
            EXPECT_TRUE(loaded) << label << ": " << said;
            const std::vector<ContentError> warnings = library.TakeWarnings();
            // ASSERT rather than EXPECT, because the next line reads the first element.
            ASSERT_EQ(warnings.size(), 1u) << label;
            // From here on the warning goes through the same checks as an error would.
            said = warnings[0].ToString();
        } else {
            EXPECT_FALSE(loaded) << label;
        }
        // The closing quote is part of the search, so a longer path that merely starts with this
        // one does not match.
        EXPECT_NE(said.find("file '" + std::string(c.file) + "'"), std::string::npos)
            << label << ": " << said;
        // Empty for data assets and for errors found while parsing, where there is no object to
        // name. The check is then left out; it does not demand that the message names none.
        if (*c.namedObject) {
            EXPECT_NE(said.find("object '" + std::string(c.namedObject) + "'"), std::string::npos)
                << label << ": " << said;
        }
        // Empty where the error has no field, as for a number overflow found by the parser.
        if (*c.namedField) {
            EXPECT_NE(said.find("field '" + std::string(c.namedField) + "'"), std::string::npos)
                << label << ": " << said;
        }
        EXPECT_NE(said.find(c.problem), std::string::npos) << label << ": " << said;

        // The next case reads its original from this same path, and other files may refer to this
        // one, so a mutation left in place would spread to later cases.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    }
}

// The unchanged copy loads without a word: the cases fail for their mutation alone.
TEST_F(MalformedContent, TheUnchangedFilesLoadWithoutWarnings) {
    // This also backs the count of one in the warning cases: the unchanged demo scene gives no
    // warning, so the one found there comes from the mutation.
    for (const char* file : {kDemo, kRunner, kWalker, kBrute, kPistol, kShotgun, kBullet, kGem, kBurst, kCoin,
                             kCatalogue, kPhysics}) {
        // New for each file, so that each has to load by itself and its warnings are its own.
        AssetLibrary library(root);
        EXPECT_TRUE(Load(library, file)) << library.lastError().ToString();
        EXPECT_TRUE(library.TakeWarnings().empty()) << file;
    }
}

}  // namespace
