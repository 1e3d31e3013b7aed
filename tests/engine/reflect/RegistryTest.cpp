// Registry lookups: types by name, members by name and dotted path, field-versus-property
// precedence, component creation by name and bindable operations.
#include <gtest/gtest.h>

#include "engine/reflect/MemberPath.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// The value 1 is deliberately undefined here:
// EnumerationsReadAsIntegersAndWriteByNameOrDefinedValue writes it and expects a refusal, so a new
// enumerator with that value would break that test.
enum class Gait { Walk = 0, Run = 2 };
void Describe(EnumInfo<Gait>& e) {
    // The registered name differs from the C++ one, so lookups by text must use this string and
    // not "Gait".
    e.Name("RegistryTestMode");
    e.Value("Walk", Gait::Walk);
    e.Value("Run", Gait::Run);
}

struct AxisState {
    float value = 0;
    std::string name;
    static void Describe(TypeInfo<AxisState>& t) {
        t.Field("value", &AxisState::value);
        t.Field("name", &AxisState::name);
    }
};

struct VirtualInput {
    AxisState Axis;
    std::vector<int> codes;
    static void Describe(TypeInfo<VirtualInput>& t) {
        t.Field("Axis", &VirtualInput::Axis);
        t.Field("codes", &VirtualInput::codes);
    }
};

// SetUp does not register this type by itself; it becomes known because Sensor names it as its
// base.
class Base : public Component {
public:
    int team = 1;
    static void Describe(TypeInfo<Base>& t) { t.Field("team", &Base::team); }
};

class Sensor : public Base {
public:
    float MaxHP = 100;
    Gait mode = Gait::Walk;
    // Paths walk through the pointer into the record. While it is empty the walk stops, and
    // CopyFields hands over the pointer, so both components end up with one record.
    std::shared_ptr<VirtualInput> Input;  // shared by reference
    // Shares its registered name with a property that yields a whole record. Which of the two a
    // path takes depends on whether this handle is set at that moment.
    Handle<Sensor> other;                 // empty or set
    VirtualInput local;
    // Both a field and a property named "Mode": the field wins.
    std::string Mode = "field";
    int calls = 0;
    float lastArg = 0;

    float Health() const { return health_; }
    void SetHealth(float v) { health_ = v; }
    std::string ModeProperty() const { return "property"; }
    const VirtualInput& other_input() const { return local; }
    void Restart() { ++calls; }
    void Push(float f) { lastArg = f; }
    void Vibrate(float a, float b) { lastArg = a + b; }

    // The order of the calls is part of what is tested: base fields come first, then these in the
    // order listed, and the name list in the first test has to match it.
    static void Describe(TypeInfo<Sensor>& t) {
        t.Base<Base>();
        t.Field("MaxHP", &Sensor::MaxHP);
        t.Field("mode", &Sensor::mode);
        t.Field("Input", &Sensor::Input);
        t.Field("other", &Sensor::other);
        t.Field("local", &Sensor::local);
        t.Field("Mode", &Sensor::Mode);
        // health_ has no Field entry, so it can be reached by name only through this getter and
        // setter. A write therefore goes through SetHealth.
        t.Property("Health", &Sensor::Health, &Sensor::SetHealth);
        // Registered with a getter alone, so a successful write to "Mode" can only have gone to
        // the field.
        t.Property("Mode", &Sensor::ModeProperty);
        // Yields the local record, which lets a path go on into it: with the handle empty,
        // other.Axis.value reads local.Axis.value.
        t.Property("other", [](const Sensor& s) -> const VirtualInput& { return s.local; });
        t.Method("Restart", &Sensor::Restart);
        t.Method("Push", &Sensor::Push);
        t.Method("Vibrate", &Sensor::Vibrate);
    }

private:
    float health_ = 5;
};

class RegistryTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, while the registry is global. In one process the same
    // type is added repeatedly, so Add has to accept a type it already knows.
    void SetUp() override { TypeRegistry::Global().Add<Sensor>(); }
    test::TestScene scene;
};

TEST_F(RegistryTest, TypesAreFoundByNameWithBaseAndInheritedFieldsInDeclarationOrder) {
    const TypeDesc* t = TypeRegistry::Global().Find("Sensor");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind(), TypeKind::Component);
    ASSERT_NE(t->base(), nullptr);
    EXPECT_EQ(t->base()->name(), "Base");
    // Base::Describe names no base of its own, so the link to Component has to come from the
    // registration itself.
    EXPECT_EQ(t->base()->base(), TypeRegistry::Global().Find("Component"));
    std::vector<std::string> names;
    for (const FieldInfo* f : t->Fields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"team", "MaxHP", "mode", "Input", "other", "local", "Mode"}));
    // Record types used as fields registered themselves.
    EXPECT_NE(TypeRegistry::Global().Find("VirtualInput"), nullptr);
    EXPECT_NE(TypeRegistry::Global().Find("RegistryTestMode"), nullptr);
    EXPECT_NE(TypeRegistry::Global().Find("Transform"), nullptr);
    EXPECT_EQ(TypeRegistry::Global().Find("NoSuchType"), nullptr);
}

TEST_F(RegistryTest, ComponentsAreCreatedAndFoundByTypeNameIncludingBaseNames) {
    SceneObject& o = scene.Create("Thing");
    Component* c = TypeRegistry::Global().AddComponent(o, "Sensor");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(o.GetComponent<Sensor>(), c);
    EXPECT_EQ(TypeRegistry::Global().AddComponent(o, "NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::Global().AddComponent(o, "Component"), nullptr);  // cannot be created

    Instance viaBase = TypeRegistry::Global().FindComponent(o, "Base");
    ASSERT_TRUE(viaBase);
    EXPECT_EQ(viaBase.type->name(), "Sensor");  // the most derived registered type
    // The instance must hold the address of the Sensor object. The cast down from Component comes
    // before the cast to void*, because a void pointer keeps no type and could not be adjusted
    // afterwards.
    EXPECT_EQ(viaBase.ptr, static_cast<void*>(static_cast<Sensor*>(c)));
    Instance tr = TypeRegistry::Global().FindComponent(o, "Transform");
    EXPECT_EQ(tr.ptr, static_cast<void*>(&o.transform()));
    // VirtualInput is a registered type but not a component, so being known to the registry is not
    // enough to be found on an object.
    EXPECT_FALSE(TypeRegistry::Global().FindComponent(o, "VirtualInput"));
}

TEST_F(RegistryTest, NestedPathsWalkFieldsThenPropertiesAndKeepBothFinalMembers) {
    Sensor& s = scene.Spawn<Sensor>("A");
    Sensor& b = scene.Spawn<Sensor>("B");
    s.Input = std::make_shared<VirtualInput>();
    s.Input->Axis.value = 0.5f;
    s.local.Axis.value = 7;
    b.MaxHP = 42;
    // Each ResolvePath call below starts again from this root, so changes made to s between the
    // calls show up in the next result.
    Instance root{&s, TypeOf<Sensor>()};

    // Through a shared record field, then a record field.
    EXPECT_EQ(ResolvePath(root, "Input.Axis.value").Get(), Value(0.5f));
    // An empty reference field "other" falls back to the property of that name.
    EXPECT_EQ(ResolvePath(root, "other.Axis.value").Get(), Value(7.0f));
    // Once the field is set it wins.
    s.other = &b;
    // The handle now leads to b, whose MaxHP was set to 42. The default of 100 on s would show
    // that the walk had stayed on the wrong object.
    EXPECT_EQ(ResolvePath(root, "other.MaxHP").Get(), Value(42.0f));
    // An empty shared record with no property of that name stops the walk.
    s.Input.reset();
    EXPECT_FALSE(ResolvePath(root, "Input.Axis.value"));
    // Inherited fields and engine properties resolve too.
    EXPECT_EQ(ResolvePath(root, "team").Get(), Value(1));
    EXPECT_EQ(ResolvePath(root, "transform.localScale").Get(), Value(Vec3(1, 1, 1)));
    EXPECT_EQ(ResolvePath(root, "object.name").Get(), Value("A"));
    EXPECT_FALSE(ResolvePath(root, "nothing.here"));
    // MaxHP is a plain float with no members, so a path cannot continue past it.
    EXPECT_FALSE(ResolvePath(root, "MaxHP.x"));

    // Field and property of the same final name: both kept, the field is read and written.
    MemberRef m = ResolvePath(root, "Mode");
    ASSERT_NE(m.field, nullptr);
    ASSERT_NE(m.property, nullptr);
    EXPECT_EQ(m.Get(), Value("field"));
    // The number is turned into text with two decimals, so 2.5 is stored as "2.50".
    EXPECT_TRUE(m.Set(Value(2.5f)));
    EXPECT_EQ(s.Mode, "2.50");
    // A property alone.
    MemberRef h = ResolvePath(root, "Health");
    EXPECT_EQ(h.field, nullptr);
    // The integer 3 is converted to the float that SetHealth takes before the setter is called.
    EXPECT_TRUE(h.Set(Value(3)));
    EXPECT_FLOAT_EQ(s.Health(), 3.0f);
    // A read-only property refuses writes.
    EXPECT_FALSE(ResolvePath(root, "transform.lossyScale").Set(Value(Vec3(2, 2, 2))));
}

TEST_F(RegistryTest, EnumerationsReadAsIntegersAndWriteByNameOrDefinedValue) {
    Sensor& s = scene.Spawn<Sensor>();
    // Sensor registers both "mode" and "Mode", so the lookup has to tell upper from lower case:
    // this one is the enumeration, the other a string.
    MemberRef m = FindMember({&s, TypeOf<Sensor>()}, "mode");
    EXPECT_TRUE(m.Set(Value("Run")));
    EXPECT_EQ(s.mode, Gait::Run);
    EXPECT_EQ(m.Get(), Value(2));
    EXPECT_TRUE(m.Set(Value(0)));
    EXPECT_EQ(s.mode, Gait::Walk);
    // The member is Walk before both refused writes, so the check after them shows that neither
    // left a partial change.
    EXPECT_FALSE(m.Set(Value(1)));  // not a value of the enumeration
    EXPECT_FALSE(m.Set(Value("Fly")));
    EXPECT_EQ(s.mode, Gait::Walk);
}

TEST_F(RegistryTest, ReferenceMembersConvertBetweenObjectsAndComponents) {
    Sensor& a = scene.Spawn<Sensor>("A");
    Sensor& b = scene.Spawn<Sensor>("B");
    SceneObject& plain = scene.Create("Plain");
    MemberRef other = FindMember({&a, TypeOf<Sensor>()}, "other");
    // The value holds a scene object while the member refers to a Sensor. The write looks up that
    // component on the object and stores it, and fails when there is none.
    EXPECT_TRUE(other.Set(Value(&b.object())));  // an object gives its component of the type
    EXPECT_EQ(a.other.get(), &b);
    EXPECT_FALSE(other.Set(Value(&plain)));  // no Sensor there: unchanged
    EXPECT_EQ(a.other.get(), &b);
    EXPECT_EQ(other.Get().ref(), &b);
    scene.engine().Destroy(b.object());
    // The step after Destroy comes before the member is read again. The test never clears a.other,
    // so the null has to come from the handle noticing that its target is gone.
    scene.Step();
    EXPECT_EQ(other.Get().ref(), nullptr);
}

TEST_F(RegistryTest, BindableOperationsTakeConvertedStaticArguments) {
    Sensor& s = scene.Spawn<Sensor>();
    const TypeDesc* t = TypeOf<Sensor>();
    ASSERT_NE(t->FindMethod("Restart"), nullptr);
    EXPECT_TRUE(t->FindMethod("Restart")->Invoke(&s, {}));
    EXPECT_EQ(s.calls, 1);
    EXPECT_TRUE(t->FindMethod("Push")->Invoke(&s, {Value("1.5")}));
    EXPECT_FLOAT_EQ(s.lastArg, 1.5f);
    // An argument that cannot be converted, or is missing, makes Invoke return false without
    // calling the method: lastArg still holds 1.5 from the call before.
    EXPECT_FALSE(t->FindMethod("Push")->Invoke(&s, {Value("fast")}));
    EXPECT_FALSE(t->FindMethod("Push")->Invoke(&s, {}));
    EXPECT_FLOAT_EQ(s.lastArg, 1.5f);
    // The integer 1 is converted to float, and Vibrate stores the sum 1 + 0.25 = 1.25, which shows
    // that both arguments arrived.
    EXPECT_TRUE(t->FindMethod("Vibrate")->Invoke(&s, {Value(1), Value(0.25f)}));
    EXPECT_FLOAT_EQ(s.lastArg, 1.25f);
    // Engine operations are bindable too: hiding an object.
    const MethodInfo* setActive = TypeOf<SceneObject>()->FindMethod("SetActive", 1);
    ASSERT_NE(setActive, nullptr);
    EXPECT_TRUE(setActive->Invoke(&s.object(), {Value(false)}));
    EXPECT_FALSE(s.object().activeSelf());
}

class Tuned : public Sensor {
public:
    // Sensor has no such field, so a copy into a Sensor has nowhere to put it, and a copy from a
    // Sensor could not supply it.
    int extra = 9;
    static void Describe(TypeInfo<Tuned>& t) {
        t.Base<Sensor>();
        t.Field("extra", &Tuned::extra);
    }
};

TEST_F(RegistryTest, CopyFieldsTakesEveryFieldFromASameOrDerivedTypeAndSharesReferences) {
    Sensor& target = scene.Spawn<Sensor>("Target");
    Tuned& source = scene.Spawn<Tuned>("Source");
    source.team = 4;
    source.MaxHP = 7;
    source.Input = std::make_shared<VirtualInput>();
    source.other = &target;
    source.local.codes = {1, 2};
    // The destination comes first and the source second. The fields copied are those of the
    // destination's type, including team, which it inherits from Base.
    ASSERT_TRUE(CopyFields({&target, TypeOf<Sensor>()}, {&source, TypeOf<Tuned>()}));
    EXPECT_EQ(target.team, 4);
    EXPECT_EQ(target.MaxHP, 7);
    EXPECT_EQ(target.Input, source.Input);  // the same shared record
    // The source referred to target, so target now refers to itself: references are copied as they
    // are and not redirected to a matching object.
    EXPECT_EQ(target.other.get(), &target);
    EXPECT_EQ(target.local.codes, source.local.codes);
    // Not the other way: a Sensor is no Tuned.
    EXPECT_FALSE(CopyFields({&source, TypeOf<Tuned>()}, {&target, TypeOf<Sensor>()}));
}

}  // namespace
}  // namespace eng
