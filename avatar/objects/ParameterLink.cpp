/*
 * Copies a value from one reflected member or animator parameter to another, with the lookup kept
 * apart from the copying. Init walks the scene and the registry and leaves one End for the source
 * and one for the target; Update then checks that their owners still live, reads through GetValue
 * and writes through SetValue. Each end chooses its route by its animator parameter type: None
 * goes through the member, the other kinds through the animator. An End starts unresolved, so
 * Update does nothing before Init, and changed paths or names take effect only after another Init.
 */
#include "avatar/objects/ParameterLink.h"

#include "avatar/objects/TransformExtensions.h"
#include "engine/core/StringUtil.h"

void Describe(eng::EnumInfo<EntryPointMode>& e) {
    e.Value("ThisTransform", EntryPointMode::ThisTransform);
    e.Value("CustomEntryPoint", EntryPointMode::CustomEntryPoint);
}

void Describe(eng::EnumInfo<AnimatorParameterType>& e) {
    e.Value("None", AnimatorParameterType::None);
    e.Value("Boolean", AnimatorParameterType::Boolean);
    e.Value("Integer", AnimatorParameterType::Integer);
    e.Value("Float", AnimatorParameterType::Float);
}

// The two resolved ends are not described here; they are working state that Init rebuilds from
// these fields.
void ParameterLink::Describe(eng::TypeInfo<ParameterLink>& t) {
    using L = ParameterLink;
    t.Field("name", &L::name);
    t.Field("SourceObjectPath", &L::SourceObjectPath);
    t.Field("SourceComponentType", &L::SourceComponentType);
    t.Field("SourceParameterName", &L::SourceParameterName);
    t.Field("SourceEntryPoint", &L::SourceEntryPoint);
    t.Field("SourceAnimatorParameterType", &L::SourceAnimatorParameterType);
    t.Field("TargetObjectPath", &L::TargetObjectPath);
    t.Field("TargetComponentType", &L::TargetComponentType);
    t.Field("TargetParameterName", &L::TargetParameterName);
    t.Field("TargetEntryPoint", &L::TargetEntryPoint);
    t.Field("TargetAnimatorParameterType", &L::TargetAnimatorParameterType);
}

namespace {

// Gives null for an empty instance and for a type without a toHandleTarget operation. Callers then
// add no owner, so nothing is watched for destruction at that step.
eng::HandleTarget* AsHandleTarget(const eng::Instance& i) {
    if (!i || !i.type->ops().toHandleTarget) return nullptr;
    return i.type->ops().toHandleTarget(i.ptr);
}

}  // namespace

// Finds the object and component for one end. When either lookup fails, the returned End has no
// member owner and no animator, which leaves it unresolved whatever its kind.
ParameterLink::End ParameterLink::Resolve(const eng::Transform* entry, std::string_view path,
                                          std::string_view componentType) {
    End end;
    eng::Transform* t = TransformExtensions::FindByPath(entry, path);
    if (!t) return end;
    const eng::Instance c = eng::TypeRegistry::Global().FindComponent(t->object(), componentType);
    if (!c) return end;
    end.member.owner = c;
    // The owners act as a lifetime watch: once one of these handles goes empty, Resolved turns the
    // end off.
    if (eng::HandleTarget* h = AsHandleTarget(c)) end.owners.emplace_back(h);
    // Stays null for a component that is not an Animator, and GetAnimatorParameterType then leaves
    // the kind alone.
    if (eng::Component* comp = c.type->ops().toComponent ? c.type->ops().toComponent(c.ptr) : nullptr)
        end.animator = dynamic_cast<eng::Animator*>(comp);
    return end;
}

// Takes the kind from the animator's own parameter list. The result is written into the link's
// public field, so it is also the starting kind at the next Init.
void ParameterLink::GetAnimatorParameterType(End& end, const std::string& parameter,
                                             AnimatorParameterType& kind) {
    eng::Animator* a = end.animator.get();
    if (!a) return;
    for (const eng::AnimatorParameter& p : a->parameters()) {
        if (p.name != parameter) continue;
        switch (p.kind) {
            case eng::AnimatorParameterKind::Float:
                kind = AnimatorParameterType::Float;
                break;
            case eng::AnimatorParameterKind::Int:
                kind = AnimatorParameterType::Integer;
                break;
            case eng::AnimatorParameterKind::Bool:
                kind = AnimatorParameterType::Boolean;
                break;
            // The kind stays as it was. If that is None, Init goes on to look for a member of this
            // name on the Animator component itself.
            case eng::AnimatorParameterKind::Trigger:
                break;
        }
        return;  // the first parameter of that name decides
    }
}

// Walks a dotted path from the component to the member that is read or written. For "a.b.c" the
// loop steps into a and then b, and c is looked up on the object reached through b.
void ParameterLink::GetNestedParameter(End& end, std::string_view path) {
    eng::Instance o = end.member.owner;
    if (!o) return;
    const std::vector<std::string> parts = eng::Split(path, '.');
    // Written as i + 1 < size because size() - 1 would wrap around to a huge number for an empty
    // list. A path with a single part skips the loop.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const eng::MemberRef m = eng::FindMember(o, parts[i]);
        eng::Instance next;
        // A property is tried when there is no field and also when the field leads to no object.
        if (m.field) next = eng::MemberRef{o, m.field, nullptr}.Target();
        if (!next && m.property) next = eng::MemberRef{o, nullptr, m.property}.Target();
        if (!next) {
            // Drops the owner together with the member, so a path that breaks halfway does not
            // leave the end pointing at the component it started from.
            end.member = {};
            return;
        }
        // The final member refers straight to the last object and not back through the path, so
        // the objects passed on the way are watched too. If a step is later pointed at another
        // object, the link keeps using the old one until the next Init.
        if (eng::HandleTarget* h = AsHandleTarget(next)) end.owners.emplace_back(h);
        o = next;
    }
    end.member = eng::FindMember(o, parts.empty() ? std::string_view() : std::string_view(parts.back()));
    end.member.owner = o;
}

// Nothing is looked up again here: an end whose owner has gone stays off until Init runs.
bool ParameterLink::Resolved(const End& end) {
    if (!end.resolved) return false;
    for (const auto& h : end.owners)
        if (!h) return false;  // destroyed since it was resolved
    return true;
}

void ParameterLink::Init(const eng::Transform* thisTransform, const eng::Transform* customEntryPoint) {
    const auto entry = [&](EntryPointMode m) {
        return m == EntryPointMode::CustomEntryPoint ? customEntryPoint : thisTransform;
    };
    // Assigning a whole new End discards the owners, member and flag of an earlier Init.
    source = Resolve(entry(SourceEntryPoint), SourceObjectPath, SourceComponentType);
    target = Resolve(entry(TargetEntryPoint), TargetObjectPath, TargetComponentType);
    // The kinds have to be settled before the member lookups, which run only for ends still at
    // None. A source "Speed" that is a float parameter of an Animator turns from None into Float
    // here and skips its member lookup.
    GetAnimatorParameterType(source, SourceParameterName, SourceAnimatorParameterType);
    GetAnimatorParameterType(target, TargetParameterName, TargetAnimatorParameterType);
    if (SourceAnimatorParameterType == AnimatorParameterType::None)
        GetNestedParameter(source, SourceParameterName);
    if (TargetAnimatorParameterType == AnimatorParameterType::None)
        GetNestedParameter(target, TargetParameterName);
    // An animation source needs only a live animator to count as resolved; whether the parameter
    // exists with that kind is tested at each read in GetValue.
    source.resolved = SourceAnimatorParameterType == AnimatorParameterType::None
                          ? source.member.found()
                          : static_cast<bool>(source.animator);
    target.resolved = TargetAnimatorParameterType == AnimatorParameterType::None
                          ? target.member.found()
                          : static_cast<bool>(target.animator);
}

// An empty Value means there is nothing to copy, and Update stops on it without touching the
// target.
eng::Value ParameterLink::GetValue() const {
    if (SourceAnimatorParameterType == AnimatorParameterType::None) return source.member.Get();
    const eng::Animator* a = source.animator.get();
    if (!a) return {};
    // The kind may be the designer's own choice and not match the animator. A Boolean link to an
    // int parameter gives an empty Value instead of a false.
    const auto has = [&](eng::AnimatorParameterKind k) { return a->HasParameter(SourceParameterName, k); };
    switch (SourceAnimatorParameterType) {
        case AnimatorParameterType::Boolean:
            return has(eng::AnimatorParameterKind::Bool) ? eng::Value(a->GetBool(SourceParameterName))
                                                         : eng::Value();
        case AnimatorParameterType::Integer:
            return has(eng::AnimatorParameterKind::Int) ? eng::Value(a->GetInteger(SourceParameterName))
                                                        : eng::Value();
        case AnimatorParameterType::Float:
            return has(eng::AnimatorParameterKind::Float) ? eng::Value(a->GetFloat(SourceParameterName))
                                                          : eng::Value();
        case AnimatorParameterType::None:
            break;
    }
    return {};
}

void ParameterLink::SetValue(const eng::Value& v) const {
    if (TargetAnimatorParameterType == AnimatorParameterType::None) {
        target.member.Set(v);  // a value that does not convert leaves the member as it was
        return;
    }
    eng::Animator* a = target.animator.get();
    if (!a) return;
    switch (TargetAnimatorParameterType) {
        case AnimatorParameterType::Boolean: {
            // The initial false is not written when the conversion fails, because the setter runs
            // only if ToBool reports success. The integer and float cases work the same way.
            bool b = false;
            if (v.ToBool(b)) a->SetBool(TargetParameterName, b);
            break;
        }
        case AnimatorParameterType::Integer: {
            int i = 0;
            if (v.ToInt(i)) a->SetInteger(TargetParameterName, i);
            break;
        }
        case AnimatorParameterType::Float: {
            float f = 0;
            if (v.ToFloat(f)) a->SetFloat(TargetParameterName, f);
            break;
        }
        case AnimatorParameterType::None:
            break;
    }
}

void ParameterLink::Update() {
    // Both ends are tested before reading, so the source is not read when the target has gone.
    if (!Resolved(source) || !Resolved(target)) return;
    const eng::Value v = GetValue();
    if (v.empty()) return;
    SetValue(v);
}
