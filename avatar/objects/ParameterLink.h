// One link of a parameter linker: a source value (a member of a component found by object path,
// component type name and dotted member path, or an animation parameter) copied every frame into a
// target of the same kinds, converted by the registry's value table.
//
// Init resolves everything once: the objects by TransformExtensions::FindByPath from the chosen entry
// point, the components by registered type name, animation parameters by name (a source or target
// that is an Animator with a float, int or bool parameter of that name becomes an animation link of
// that kind; a trigger or a missing parameter keeps the designer's kind), and member paths through
// their fields and properties (a field wins over a property of the same name). Update reads and
// writes the resolved members directly. A link with a missing object, component or member, or whose
// source or target was destroyed since, does nothing; a value that does not convert to the target's
// type leaves the target as it was for that frame. Floats written to text read "0.00"-style.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

enum class EntryPointMode { ThisTransform = 0, CustomEntryPoint = 1 };
enum class AnimatorParameterType { None = 0, Boolean = 1, Integer = 2, Float = 3 };

void Describe(eng::EnumInfo<EntryPointMode>& e);
void Describe(eng::EnumInfo<AnimatorParameterType>& e);

class ParameterLink {
public:
    static constexpr const char* FloatToStringFormat = "0.00";

    std::string name;
    std::string SourceObjectPath;
    std::string SourceComponentType;
    std::string SourceParameterName;
    EntryPointMode SourceEntryPoint = EntryPointMode::ThisTransform;
    AnimatorParameterType SourceAnimatorParameterType = AnimatorParameterType::None;
    std::string TargetObjectPath;
    std::string TargetComponentType;
    std::string TargetParameterName;
    EntryPointMode TargetEntryPoint = EntryPointMode::ThisTransform;
    AnimatorParameterType TargetAnimatorParameterType = AnimatorParameterType::None;

    // Resolves the source and the target (see the header comment).
    void Init(const eng::Transform* thisTransform, const eng::Transform* customEntryPoint);
    // Copies the source's value into the target once.
    void Update();

    // Resolution results, for inspection.
    bool sourceResolved() const { return Resolved(source); }
    bool targetResolved() const { return Resolved(target); }

    static void Describe(eng::TypeInfo<ParameterLink>& t);

private:
    // One resolved end: the component found, the animator when it is one, the member when it is
    // not, and every scene object or component met on the way (all must still live to use it).
    struct End {
        eng::Handle<eng::Animator> animator;
        eng::MemberRef member;
        std::vector<eng::Handle<eng::HandleTarget>> owners;
        bool resolved = false;
    };

    static End Resolve(const eng::Transform* entry, std::string_view path, std::string_view componentType);
    static void GetAnimatorParameterType(End& end, const std::string& parameter, AnimatorParameterType& kind);
    static void GetNestedParameter(End& end, std::string_view path);
    static bool Resolved(const End& end);
    eng::Value GetValue() const;
    void SetValue(const eng::Value& v) const;

    End source;
    End target;
};
