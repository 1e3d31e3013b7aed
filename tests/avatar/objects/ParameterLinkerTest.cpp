// The parameter linker: members and animation parameters copied every frame through the registry,
// converted by one table, with inert links for anything that does not resolve.
#include <gtest/gtest.h>

#include "avatar/objects/ObjectHealthController.h"
#include "avatar/objects/ParameterLinkerController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/StringUtil.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

// A registered holder of one member of each kind, and a nested record.
class Gauge final : public eng::Component {
public:
    // Reached from a link by a dotted path, "reading.value", which needs both this type and the
    // outer field to be described.
    struct Reading {
        float value = 0;
        static void Describe(eng::TypeInfo<Reading>& t) { t.Field("value", &Reading::value); }
    };
    float level = 0;
    // The starting values of count and label are ones no successful case produces, so a target
    // that was left alone can be told from one that was written.
    int count = -1;
    bool flag = false;
    std::string label = "unset";
    eng::Vec3 where;
    Reading reading;
    // Used in two ways: as a step on a link's path, "next.level", and as the member that names a
    // custom entry point.
    eng::Handle<Gauge> next;
    // Ten times level, so a link that reads "Scaled" cannot be mistaken for one that reads the
    // field: 0.25 arrives as 2.50.
    float Scaled() const { return level * 10; }
    float Percent() const { return percent_; }
    void setPercent(float v) { percent_ = v; }

    // The strings are the names that links refer to, so renaming one breaks every link that uses
    // it.
    static void Describe(eng::TypeInfo<Gauge>& t) {
        t.Field("level", &Gauge::level);
        t.Field("count", &Gauge::count);
        t.Field("flag", &Gauge::flag);
        t.Field("label", &Gauge::label);
        t.Field("where", &Gauge::where);
        t.Field("reading", &Gauge::reading);
        t.Field("next", &Gauge::next);
        // Given without a setter, which makes it read-only: valid as a source, inert as a target.
        // Percent below passes both accessors.
        t.Property("Scaled", &Gauge::Scaled);
        t.Property("Percent", &Gauge::Percent, &Gauge::setPercent);
    }

private:
    // Starts outside 0 and 1, so a bool written as 0.0 is distinguishable from no write at all.
    float percent_ = -1;
};

class ParameterLinkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        avatar_test::RegisterTypes();
        // Links name their component types as text, so "Gauge" has to be in the registry before a
        // linker resolves it.
        eng::TypeRegistry::Global().Add<Gauge>();
    }

    // The type argument applies to the source end only; the target is always a Gauge, and a test
    // that wants another type overwrites TargetComponentType afterwards.
    static ParameterLink Link(std::string source, std::string sourceMember, std::string target,
                              std::string targetMember, std::string type = "Gauge") {
        ParameterLink l;
        l.SourceObjectPath = std::move(source);
        l.SourceComponentType = type;
        l.SourceParameterName = std::move(sourceMember);
        l.TargetObjectPath = std::move(target);
        l.TargetComponentType = "Gauge";
        l.TargetParameterName = std::move(targetMember);
        return l;
    }

    eng::test::TestScene scene;
    // From, To and Linker are siblings under Rig, so a path such as "../From" climbs from the
    // linker to Rig and goes down again.
    eng::SceneObject& rig = scene.Create("Rig");
    eng::SceneObject& from = scene.Create("From", &rig);
    eng::SceneObject& to = scene.Create("To", &rig);
    Gauge& src = from.AddComponent<Gauge>();
    Gauge& dst = to.AddComponent<Gauge>();
    eng::SceneObject& linkerObject = scene.Create("Linker", &rig);
};

// One row of the conversion table: setSource prepares gauge A, the link copies between the named
// members, and read turns the result in gauge B into text, so every kind is compared in the same
// way.
struct ConversionCase {
    const char* name;
    std::function<void(Gauge&)> setSource;
    const char* sourceMember;
    const char* targetMember;
    std::function<std::string(const Gauge&)> read;
    std::string expected;
};

TEST_F(ParameterLinkerTest, ConvertsByTheTableAndLeavesTheTargetAloneWhenAValueDoesNotConvert) {
    // Ties round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. For bools, 0.5 gives true,
    // which cutting it to an int first would lose. Text may have blanks around the number.
    const std::vector<ConversionCase> cases = {
        {"float to text", [](Gauge& g) { g.level = 3.14159f; }, "level", "label",
         [](const Gauge& g) { return g.label; }, "3.14"},
        {"float to int, half down to even", [](Gauge& g) { g.level = 2.5f; }, "level", "count",
         [](const Gauge& g) { return std::to_string(g.count); }, "2"},
        {"float to int, half up to even", [](Gauge& g) { g.level = 3.5f; }, "level", "count",
         [](const Gauge& g) { return std::to_string(g.count); }, "4"},
        {"int to float", [](Gauge& g) { g.count = 7; }, "count", "level",
         [](const Gauge& g) { return eng::FormatFixed(g.level, 2); }, "7.00"},
        {"number to bool", [](Gauge& g) { g.level = 0.5f; }, "level", "flag",
         [](const Gauge& g) { return g.flag ? std::string("true") : "false"; }, "true"},
        {"bool to number", [](Gauge& g) { g.flag = true; }, "flag", "level",
         [](const Gauge& g) { return eng::FormatFixed(g.level, 2); }, "1.00"},
        {"bool to text", [](Gauge& g) { g.flag = true; }, "flag", "label",
         [](const Gauge& g) { return g.label; }, "true"},
        {"text to int", [](Gauge& g) { g.label = " 42 "; }, "label", "count",
         [](const Gauge& g) { return std::to_string(g.count); }, "42"},
        {"text to float", [](Gauge& g) { g.label = "1.5"; }, "label", "level",
         [](const Gauge& g) { return eng::FormatFixed(g.level, 2); }, "1.50"},
        {"read-only property to field", [](Gauge& g) { g.level = 0.25f; }, "Scaled", "level",
         [](const Gauge& g) { return eng::FormatFixed(g.level, 2); }, "2.50"},
        {"field to writable property", [](Gauge& g) { g.level = 0.75f; }, "level", "Percent",
         [](const Gauge& g) { return eng::FormatFixed(g.Percent(), 2); }, "0.75"},
        {"nested member", [](Gauge& g) { g.reading.value = 9; }, "reading.value", "count",
         [](const Gauge& g) { return std::to_string(g.count); }, "9"},
        // Failed conversions: the target keeps its value.
        {"text that is no number", [](Gauge& g) { g.label = "lots"; }, "label", "count",
         [](const Gauge& g) { return std::to_string(g.count); }, "-1"},
        {"float out of the int range", [](Gauge& g) { g.level = 1e20f; }, "level", "count",
         [](const Gauge& g) { return std::to_string(g.count); }, "-1"},
        {"vector to float",
         [](Gauge& g) {
             // Were the first component copied, level would read 1.00; the expected 0.00 is its
             // untouched default.
             g.where = {1, 2, 3};
         },
         "where", "level", [](const Gauge& g) { return eng::FormatFixed(g.level, 2); }, "0.00"},
        {"missing source member", [](Gauge&) {}, "nothing", "label", [](const Gauge& g) { return g.label; },
         "unset"},
        {"read-only target", [](Gauge& g) { g.level = 1; }, "level", "Scaled",
         [](const Gauge& g) { return eng::FormatFixed(g.level, 2); }, "0.00"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own scene and gauges. The failing conversions expect default values,
        // which a gauge written by an earlier case would no longer hold.
        eng::test::TestScene s;
        eng::SceneObject& root = s.Create("Root");
        Gauge& a = s.Create("A", &root).AddComponent<Gauge>();
        Gauge& b = s.Create("B", &root).AddComponent<Gauge>();
        c.setSource(a);
        auto& linker = s.Create("Linker", &root).AddComponent<ParameterLinkerController>();
        linker.Links.push_back(Link("../A", c.sourceMember, "../B", c.targetMember));
        s.Step(2);
        EXPECT_EQ(c.read(b), c.expected);
    }
}

TEST_F(ParameterLinkerTest, FloatTextFollowsTheDecimalSeparator) {
    // The separator is a global setting, so it has to be put back or other tests that expect text
    // like "0.50" would fail.
    eng::SetDecimalSeparator(',');
    src.level = 3.14159f;
    auto& linker = linkerObject.AddComponent<ParameterLinkerController>();
    linker.Links.push_back(Link("../From", "level", "../To", "label"));
    scene.Step(2);
    // Restored as soon as the steps are done; the label already holds its text, so the check is
    // not affected.
    eng::SetDecimalSeparator('.');
    EXPECT_EQ(dst.label, "3,14");
}

TEST_F(ParameterLinkerTest, AnimationParametersAreReadAndWrittenByTheirKind) {
    auto controller = std::make_shared<eng::AnimatorController>("Meter");
    controller->AddParameter("Mode", eng::AnimatorParameterKind::Int);
    controller->AddParameter("Open", eng::AnimatorParameterKind::Bool);
    controller->AddParameter("Fire", eng::AnimatorParameterKind::Trigger);
    auto& animator = scene.Create("Meter", &rig).AddComponent<eng::Animator>(controller);
    auto& linker = linkerObject.AddComponent<ParameterLinkerController>();
    // Link() sets the target type to "Gauge", so both links that write to the animator replace it
    // by hand.
    ParameterLink toInt = Link("../From", "level", "../Meter", "Mode");
    toInt.TargetComponentType = "Animator";
    ParameterLink fromBool = Link("../Meter", "Open", "../To", "Percent", "Animator");
    ParameterLink toTrigger = Link("../From", "level", "../Meter", "Fire");  // a trigger is no link kind
    toTrigger.TargetComponentType = "Animator";
    // The list takes copies, and the resolved kinds are stored in those, so the checks below read
    // linker.Links and not the local variables.
    linker.Links = {toInt, fromBool, toTrigger};
    src.level = 2.5f;
    animator.SetBool("Open", true);
    scene.Step(2);
    EXPECT_EQ(linker.Links[0].TargetAnimatorParameterType, AnimatorParameterType::Integer);
    EXPECT_EQ(linker.Links[1].SourceAnimatorParameterType, AnimatorParameterType::Boolean);
    EXPECT_EQ(linker.Links[2].TargetAnimatorParameterType, AnimatorParameterType::None);
    // The parameter "Fire" exists, but its kind cannot be linked, so this end stays unresolved
    // while the two other links work.
    EXPECT_FALSE(linker.Links[2].targetResolved());
    // The same rounding as between members: 2.5 becomes 2 here, and 3.5 becomes 4 further down.
    EXPECT_EQ(animator.GetInteger("Mode"), 2);
    EXPECT_EQ(dst.Percent(), 1.0f);
    src.level = 3.5f;
    animator.SetBool("Open", false);
    scene.Step();
    EXPECT_EQ(animator.GetInteger("Mode"), 4);
    EXPECT_EQ(dst.Percent(), 0.0f);
}

TEST_F(ParameterLinkerTest, UnresolvedAndDestroyedEndsAreInertWithoutDisturbingTheOtherLinks) {
    Gauge& other = scene.Create("Other", &rig).AddComponent<Gauge>();
    auto& linker = linkerObject.AddComponent<ParameterLinkerController>();
    // By index: 0 names an object that does not exist, 1 works, 2 names an unknown type, 3 reads a
    // second gauge, and 4 goes through the handle in next. Links 2 and 3 share the target Percent,
    // so 0.5 there shows that only 3 wrote.
    linker.Links = {Link("../Missing", "level", "../To", "label"), Link("../From", "level", "../To", "count"),
                    Link("../From", "level", "../To", "Percent", "NoSuchType"),
                    Link("../Other", "level", "../To", "Percent"),
                    Link("../From", "next.level", "../To", "where")};
    src.level = 5;
    other.level = 0.5f;
    // Makes link 4 pass through the same gauge that link 3 reads, so destroying that one component
    // cuts both.
    src.next = &other;
    scene.Step(2);
    EXPECT_FALSE(linker.Links[0].sourceResolved());
    EXPECT_EQ(dst.label, "unset");
    EXPECT_EQ(dst.count, 5);
    EXPECT_FALSE(linker.Links[2].sourceResolved());
    EXPECT_EQ(dst.Percent(), 0.5f);

    // The source of link 3 and the owner met on link 4's path go; the rest goes on.
    scene.engine().Destroy(&other);
    scene.Step();
    // A new value is needed here: count already holds 5, so only its change to 6 proves that link
    // 1 still copies.
    src.level = 6;
    scene.Step();
    EXPECT_FALSE(linker.Links[3].sourceResolved());
    EXPECT_FALSE(linker.Links[4].sourceResolved());
    EXPECT_EQ(dst.count, 6);
    // A link that loses its source leaves the last copied value in place instead of resetting it.
    EXPECT_EQ(dst.Percent(), 0.5f);
}

TEST_F(ParameterLinkerTest, ReparentingResolvesAgainAndACustomEntryPointStartsThePaths) {
    // Two rigs with their own gauges; the linker climbs to its parent ("..") for both ends.
    eng::SceneObject& rigB = scene.Create("RigB");
    // RigB repeats the names From and To, so the unchanged path text leads to other gauges once
    // the linker has moved.
    Gauge& srcB = scene.Create("From", &rigB).AddComponent<Gauge>();
    Gauge& dstB = scene.Create("To", &rigB).AddComponent<Gauge>();
    auto& linker = linkerObject.AddComponent<ParameterLinkerController>();
    linker.Links.push_back(Link("../From", "level", "../To", "level"));
    src.level = 1;
    srcB.level = 2;
    scene.Step(2);
    EXPECT_EQ(dst.level, 1);
    linkerObject.transform().SetParent(&rigB.transform());
    // A single step has to both resolve the paths again and copy, taking 2 from the new rig's
    // source.
    scene.Step();
    EXPECT_EQ(dstB.level, 2);

    // A custom entry point: the object of the component a member of another component holds.
    eng::SceneObject& holder = scene.Create("Holder");
    Gauge& pointer = holder.AddComponent<Gauge>();
    pointer.next = &src;  // the entry point is From
    // This object has no parent, so "../From" could not be followed from here. Both paths start at
    // the custom entry point instead: From, up to Rig, then down to From or To.
    auto& custom = scene.Create("Custom").AddComponent<ParameterLinkerController>();
    custom.CustomEntryComponent = &pointer;
    // The member is read from CustomEntryComponent: pointer.next holds the gauge on From, and the
    // object owning that gauge becomes the entry point.
    custom.CustomEntryParameter = "next";
    ParameterLink l = Link("../From", "level", "../To", "label");
    l.SourceEntryPoint = EntryPointMode::CustomEntryPoint;
    l.TargetEntryPoint = EntryPointMode::CustomEntryPoint;
    custom.Links.push_back(l);
    src.level = 0.5f;
    scene.Step(2);
    EXPECT_EQ(custom.customEntryPoint.get(), &from);
    EXPECT_EQ(dst.label, "0.50");
}

TEST_F(ParameterLinkerTest, DrivesALabelFromAnObjectsHealthInContent) {
    auto& health = from.AddComponent<ObjectHealthController>();
    auto& linker = linkerObject.AddComponent<ParameterLinkerController>();
    ParameterLink l = Link("../From", "Health", "../To", "label", "ObjectHealthController");
    // Ties the pieces together on a real component: the Health property goes through the registry
    // and arrives as text with two decimals, 100 as "100.00" and 37.5 as "37.50".
    linker.Links.push_back(l);
    scene.Step(2);
    EXPECT_EQ(dst.label, "100.00");
    health.setHealth(37.5f);
    scene.Step();
    EXPECT_EQ(dst.label, "37.50");
}

}  // namespace
