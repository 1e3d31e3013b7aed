/*
 * Looks up a member of an instance by name or dotted path, and reads, writes or steps into it
 * through its address. FindMember pairs the owner with the field and property found under a name;
 * ResolvePath walks the leading parts of a path from instance to instance and leaves the last part
 * to FindMember. Member access goes through OwnerOf, which first moves the owner's address to the
 * type declaring the member.
 */
#include "engine/reflect/MemberPath.h"

namespace eng {

namespace {
void* OwnerOf(Instance owner, const TypeDesc* declaring) {
    return owner.type->Upcast(owner.ptr, declaring);
}

Instance FieldTarget(Instance owner, const FieldInfo& f) {
    void* o = OwnerOf(owner, f.owner);
    return o ? f.type->Deref(f.Address(o)) : Instance{};
}

Instance PropertyTarget(Instance owner, const PropertyInfo& p) {
    void* o = OwnerOf(owner, p.owner);
    if (!o) return {};
    if (p.target) return p.target(o);
    // A value property whose value is a reference (a handle or a shared asset).
    Value v = p.Get(o);
    if (HandleTarget* t = v.ref()) return TypeRegistry::Global().InstanceOf(t);
    return {};
}
}  // namespace

Value MemberRef::Get() const {
    if (!owner) return {};
    // When a name matched both a field and a property, the field wins, here and in Set, type and
    // Target.
    if (field) return field->Get(OwnerOf(owner, field->owner));
    if (property) return property->Get(OwnerOf(owner, property->owner));
    return {};
}

bool MemberRef::Set(const Value& v) const {
    if (!owner) return false;
    if (field) return field->Set(OwnerOf(owner, field->owner), v);
    if (property) return property->Set(OwnerOf(owner, property->owner), v);
    return false;
}

const TypeDesc* MemberRef::type() const {
    return field ? field->type : property ? property->type : nullptr;
}

Instance MemberRef::Target() const {
    if (!owner) return {};
    if (field) return FieldTarget(owner, *field);
    if (property) return PropertyTarget(owner, *property);
    return {};
}

// The source may be of a type derived from the target's; only the target type's fields are copied.
// Every field is checked for an assign operation before the first copy, so a false return leaves
// the target untouched.
bool CopyFields(Instance target, Instance source) {
    if (!target || !source || !source.type->IsA(target.type)) return false;
    std::vector<const FieldInfo*> fields = target.type->Fields();
    for (const FieldInfo* f : fields)
        if (!f->type->ops().assign) return false;
    void* from = source.type->Upcast(source.ptr, target.type);
    // Compared after the upcast, so both addresses refer to the target's type.
    if (from == target.ptr) return true;
    for (const FieldInfo* f : fields) {
        void* to = target.type->Upcast(target.ptr, f->owner);
        void* src = target.type->Upcast(from, f->owner);
        f->type->ops().assign(f->Address(to), f->Address(src));
    }
    return true;
}

MemberRef FindMember(Instance owner, std::string_view name) {
    MemberRef r;
    if (!owner) return r;
    r.owner = owner;
    r.field = owner.type->FindField(name);
    r.property = owner.type->FindProperty(name);
    return r;
}

// For "a.b.c" the loop steps into a, then b, and FindMember looks up c there; a step that yields
// no instance gives an empty MemberRef.
MemberRef ResolvePath(Instance root, std::string_view path) {
    Instance o = root;
    while (o) {
        size_t dot = path.find('.');
        if (dot == std::string_view::npos) return FindMember(o, path);
        std::string_view part = path.substr(0, dot);
        path.remove_prefix(dot + 1);
        Instance next;
        if (const FieldInfo* f = o.type->FindField(part)) next = FieldTarget(o, *f);
        // A field that leads to no instance still lets a property of the same name try.
        if (!next) {
            const PropertyInfo* p = o.type->FindProperty(part);
            if (p) next = PropertyTarget(o, *p);
        }
        o = next;
    }
    return {};
}

}  // namespace eng
