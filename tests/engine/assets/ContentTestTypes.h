// Component and record types the content tests load: every member kind a content file can set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace eng::test {

// Defines the sample types that content tests load, each with a Describe function that ties the
// names used in files to members or enum values. TestBrain gathers the member kinds in one
// component: plain values, nested lists of records, handles to objects and components, and shared
// assets. RegisterContentTestTypes has to run before a file can name these types, and TestBrain
// counts its own creations so tests can tell when component code ran.
enum class Stance { Idle = 0, Guard = 1, Charge = 5 };
inline void Describe(EnumInfo<Stance>& e) {
    e.Value("Idle", Stance::Idle);
    e.Value("Guard", Stance::Guard);
    // Charge is third in the list but has the value 5, so code that mixed up position and value
    // would be caught.
    e.Value("Charge", Stance::Charge);
}

// A data asset.
struct TestTable {
    std::string MissionName;
    int percentForCoins = 0;
    std::vector<int> countExperience;
    static void Describe(TypeInfo<TestTable>& t) {
        t.Field("MissionName", &TestTable::MissionName);
        t.Field("percentForCoins", &TestTable::percentForCoins);
        t.Field("countExperience", &TestTable::countExperience);
    }
};

// Holds an object handle inside a plain record, so references must be resolved below the
// component's own fields too, as in routes[0].points[0].marker.
struct Waypoint {
    Vec3 at;
    float wait = 0;
    Handle<SceneObject> marker;
    static void Describe(TypeInfo<Waypoint>& t) {
        t.Field("at", &Waypoint::at);
        t.Field("wait", &Waypoint::wait);
        t.Field("marker", &Waypoint::marker);
    }
};

struct Route {
    std::string name;
    std::vector<Waypoint> points;
    static void Describe(TypeInfo<Route>& t) {
        t.Field("name", &Route::name);
        t.Field("points", &Route::points);
    }
};

class TestHealth : public Component {
public:
    float MaxHP = 100;
    int team = 0;
    static void Describe(TypeInfo<TestHealth>& t) {
        t.Field("MaxHP", &TestHealth::MaxHP);
        t.Field("team", &TestHealth::team);
    }
};

// Several defaults differ from what the tests expect of the Enemy template, for example count 1
// against 3 and speed 1 against 0.1, so a field that was skipped while reading shows up.
class TestBrain : public Component {
public:
    bool aggressive = false;
    int count = 1;
    float speed = 1;
    std::string label;
    Stance stance = Stance::Idle;
    Vec2 offset;
    Quat facing;
    Color tint = Color::white();
    LayerMask mask = LayerMask::All();
    std::vector<Route> routes;
    std::array<float, 3> weights{0, 0, 0};
    // A record that is not const, whose waypoints may point into the object owning the brain.
    std::shared_ptr<Route> sharedRoute;
    Handle<SceneObject> muzzle;
    Handle<TestHealth> health;
    Handle<Component> anyComponent;
    Handle<Transform> aim;
    std::vector<Handle<TestHealth>> allies;
    TemplateRef projectile;
    // Const because the table is an asset shared by path: instances of a template point at the
    // same one.
    std::shared_ptr<const TestTable> table;

    static void Describe(TypeInfo<TestBrain>& t) {
        t.Field("aggressive", &TestBrain::aggressive);
        t.Field("count", &TestBrain::count);
        t.Field("speed", &TestBrain::speed);
        t.Field("label", &TestBrain::label);
        t.Field("stance", &TestBrain::stance);
        t.Field("offset", &TestBrain::offset);
        t.Field("facing", &TestBrain::facing);
        t.Field("tint", &TestBrain::tint);
        t.Field("mask", &TestBrain::mask);
        t.Field("routes", &TestBrain::routes);
        t.Field("weights", &TestBrain::weights);
        t.Field("sharedRoute", &TestBrain::sharedRoute);
        t.Field("muzzle", &TestBrain::muzzle);
        t.Field("health", &TestBrain::health);
        t.Field("anyComponent", &TestBrain::anyComponent);
        t.Field("aim", &TestBrain::aim);
        t.Field("allies", &TestBrain::allies);
        t.Field("projectile", &TestBrain::projectile);
        t.Field("table", &TestBrain::table);
    }

    // Counts creations, so tests can tell that a refused scene ran nothing.
    static int created;

protected:
    // Runs when the component comes to life on an active object. Template prototypes do not reach
    // it, and an inactive object reaches it on its first activation.
    void OnCreate() override { ++created; }
};
// Inline, so several test files can include this header and still share one counter.
inline int TestBrain::created = 0;

// Fixtures call this before every test while the registry is global, so adding a type again has to
// be harmless. Route, Waypoint and Stance are not added, as they are reached through TestBrain's
// fields.
inline void RegisterContentTestTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<TestTable>();
    r.Add<TestHealth>();
    r.Add<TestBrain>();
}

inline std::string FixturePath() {
    // ARENA_SOURCE_DIR must be defined by the build as a string. Starting from it makes the
    // fixtures independent of the working directory.
    return std::string(ARENA_SOURCE_DIR) + "/tests/engine/assets/fixtures";
}

}  // namespace eng::test
