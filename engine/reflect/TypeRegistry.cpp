/*
 * Answers lookups on type descriptors, moves member values between raw memory and Value, and keeps
 * the registry's indexes by name and by C++ type. A field access turns its owner into an address,
 * then the field type's Read or Write switches on the kind; value properties and method arguments
 * go through temporaries made by CreateValue. References written to handles are adapted through
 * the registry, which looks live objects up by their dynamic type. Descriptors refer to each other
 * by raw pointer, so a descriptor must outlive every type that names it as base or element.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/reflect/EngineTypes.h"

namespace eng {

// ---- TypeDesc ----

bool TypeDesc::IsA(const TypeDesc* other) const {
    // The walk starts at this type itself, so a type is its own kind; a null `other` ends in
    // false.
    for (const TypeDesc* t = this; t; t = t->base_)
        if (t == other) return true;
    return false;
}

// Each step applies that level's own cast, because a base subobject may sit at a different address
// than the derived object. Reusing `p` unchanged for an ancestor would break under multiple
// inheritance.
void* TypeDesc::Upcast(void* p, const TypeDesc* ancestor) const {
    for (const TypeDesc* t = this; t; t = t->base_) {
        if (t == ancestor) return p;
        if (!t->toBase_) return nullptr;
        p = t->toBase_(p);
    }
    return nullptr;
}

// The pointers lead into the descriptors' own vectors, so they stay valid only while no further
// field is added to those types.
std::vector<const FieldInfo*> TypeDesc::Fields() const {
    std::vector<const FieldInfo*> out = base_ ? base_->Fields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& f : fields_) out.push_back(&f);
    return out;
}

std::vector<const PropertyInfo*> TypeDesc::Properties() const {
    std::vector<const PropertyInfo*> out = base_ ? base_->Properties() : std::vector<const PropertyInfo*>{};
    for (const PropertyInfo& p : properties_) out.push_back(&p);
    return out;
}

const FieldInfo* TypeDesc::FindField(std::string_view name) const {
    for (const TypeDesc* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const PropertyInfo* TypeDesc::FindProperty(std::string_view name) const {
    for (const TypeDesc* t = this; t; t = t->base_)
        for (const PropertyInfo& p : t->properties_)
            if (p.name == name) return &p;
    return nullptr;
}

// A negative argCount accepts any number of arguments; the first match in declaration order wins,
// the most derived type being searched first.
const MethodInfo* TypeDesc::FindMethod(std::string_view name, int argCount) const {
    for (const TypeDesc* t = this; t; t = t->base_)
        for (const MethodInfo& m : t->methods_)
            if (m.name == name && (argCount < 0 || static_cast<int>(m.args.size()) == argCount)) return &m;
    return nullptr;
}

bool TypeDesc::EnumFromName(std::string_view name, int64_t& out) const {
    for (const auto& [n, v] : enumValues_) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

// When two names share one value, the one declared first is returned, so reading an alias back by
// value may give a different name.
const std::string* TypeDesc::EnumName(int64_t value) const {
    for (const auto& [n, v] : enumValues_)
        if (v == value) return &n;
    return nullptr;
}

Value TypeDesc::Read(const void* p) const {
    switch (kind_) {
        case TypeKind::Bool:
            return Value(*static_cast<const bool*>(p));
        case TypeKind::Int:
            return Value(*static_cast<const int*>(p));
        case TypeKind::Float:
            return Value(*static_cast<const float*>(p));
        case TypeKind::Text:
            return Value(*static_cast<const std::string*>(p));
        case TypeKind::Enum:
            // Enumerations come out as their number, not their name; Write takes both forms back.
            return Value(static_cast<int>(ops_.enumGet(p)));
        case TypeKind::Vec2:
            return Value(*static_cast<const Vec2*>(p));
        case TypeKind::Vec3:
            return Value(*static_cast<const Vec3*>(p));
        case TypeKind::Quat:
            return Value(*static_cast<const Quat*>(p));
        case TypeKind::Color:
            return Value(*static_cast<const Color*>(p));
        case TypeKind::LayerMask:
            return Value(*static_cast<const LayerMask*>(p));
        case TypeKind::ObjectRef:
        case TypeKind::ComponentRef:
            return Value(ops_.handleGet(p));
        case TypeKind::AssetRef:
            return Value(AssetValue{ops_.sharedGet(p), element_});
        default:
            return Value();
    }
}

namespace {
// A reference value converted to what a handle of `target` type can hold: a scene object gives
// its transform or its first component of the type; a component or transform gives its object.
HandleTarget* AdaptReference(HandleTarget* t, const TypeDesc& target) {
    if (!t) return nullptr;
    SceneObject* object = dynamic_cast<SceneObject*>(t);
    if (!object) {
        if (auto* tr = dynamic_cast<Transform*>(t))
            object = &tr->object();
        else if (auto* c = dynamic_cast<Component*>(t))
            object = &c->object();
    }
    // Null here when the target is neither an object, a transform nor a component; Write then
    // reports failure.
    if (target.kind() == TypeKind::ObjectRef) return object;
    // A target of the handle's own type (or derived) is taken as it is, not swapped for the first
    // component of that type on its object.
    if (target.element() && target.element()->ops().fromHandleTarget &&
        target.element()->ops().fromHandleTarget(t))
        return t;
    if (!object) return nullptr;
    // Reached when the reference itself does not fit: a handle to one component type given another
    // component ends up holding the matching component on the same object.
    Instance found = TypeRegistry::Global().FindComponent(*object, *target.element());
    return found ? found.type->ops().toHandleTarget(found.ptr) : nullptr;
}
}  // namespace

// The kinds that convert into a local first leave the target untouched on failure. For the others,
// that depends on the Value conversion, which writes straight into the target.
bool TypeDesc::Write(void* p, const Value& v) const {
    switch (kind_) {
        case TypeKind::Bool:
            return v.ToBool(*static_cast<bool*>(p));
        case TypeKind::Int:
            return v.ToInt(*static_cast<int*>(p));
        case TypeKind::Float:
            return v.ToFloat(*static_cast<float*>(p));
        case TypeKind::Text: {
            std::string s;
            if (!v.ToText(s)) return false;
            *static_cast<std::string*>(p) = std::move(s);
            return true;
        }
        case TypeKind::Enum: {
            int64_t e = 0;
            if (const std::string* text = v.If<std::string>()) {
                int parsed = 0;
                // A declared name is tried first, then a number in text form: "2" is accepted only
                // if no value is named "2" and 2 is one of the declared values.
                if (EnumFromName(*text, e)) {
                } else if (Value(*text).ToInt(parsed) && EnumName(parsed)) {
                    e = parsed;
                } else {
                    return false;
                }
            } else {
                int i = 0;
                // Booleans are refused before the conversion, so true can never select the
                // enumerator with value 1. Numbers without a declared name are refused too.
                if (v.kind() == ValueKind::Bool || !v.ToInt(i) || !EnumName(i)) return false;
                e = i;
            }
            ops_.enumSet(p, e);
            return true;
        }
        case TypeKind::Vec2:
            return v.ToVec2(*static_cast<Vec2*>(p));
        case TypeKind::Vec3:
            return v.ToVec3(*static_cast<Vec3*>(p));
        case TypeKind::Quat:
            return v.ToQuat(*static_cast<Quat*>(p));
        case TypeKind::Color:
            return v.ToColor(*static_cast<Color*>(p));
        case TypeKind::LayerMask: {
            if (v.ToLayerMask(*static_cast<LayerMask*>(p))) return true;
            int bits = 0;
            // Only a true integer value may stand for raw mask bits: 5 gives bits 0 and 2, and -1
            // gives all 32 bits.
            if (v.kind() != ValueKind::Int || !v.ToInt(bits)) return false;
            *static_cast<LayerMask*>(p) = LayerMask(static_cast<uint32_t>(bits));
            return true;
        }
        case TypeKind::ObjectRef:
        case TypeKind::ComponentRef: {
            if (v.kind() != ValueKind::Ref) return false;
            HandleTarget* t = v.ref();
            HandleTarget* adapted = AdaptReference(t, *this);
            // A null reference is valid and clears the handle. A set reference that cannot be
            // adapted must fail here, otherwise the null result would silently clear the handle
            // instead.
            if (t && !adapted) return false;
            return ops_.handleSet(p, adapted);
        }
        case TypeKind::AssetRef: {
            const AssetValue* a = v.If<AssetValue>();
            if (!a || (a->ptr && a->type && !a->type->IsA(element_) && a->type != element_)) return false;
            // The setter takes a pointer to non-const for shared records and assets alike, so
            // const is cast away for the call; an asset field's own type adds it again. A null
            // asset clears the field.
            ops_.sharedSet(p, std::const_pointer_cast<void>(a->ptr));
            return true;
        }
        default:
            return false;
    }
}

// The result does not own what it points at. For shared pointers the local copy ends with this
// call, so the instance is usable only while the field or another owner keeps the object alive.
Instance TypeDesc::Deref(void* p) const {
    switch (kind_) {
        case TypeKind::Record:
        case TypeKind::Component:
            return {p, this};
        case TypeKind::ObjectRef:
        case TypeKind::ComponentRef:
            return TypeRegistry::Global().InstanceOf(ops_.handleGet(p));
        case TypeKind::SharedRecord:
        case TypeKind::AssetRef: {
            std::shared_ptr<const void> s = ops_.sharedGet(p);
            // Opaque targets are not walked into, so a path through a template reference stops
            // here.
            if (!s || element_->kind() == TypeKind::Opaque) return {};
            return {const_cast<void*>(s.get()), element_};
        }
        default:
            return {};
    }
}

// ---- members ----

Value FieldInfo::Get(void* owner) const {
    return type->Read(Address(owner));
}

bool FieldInfo::Set(void* owner, const Value& v) const {
    return type->Write(Address(owner), v);
}

Value PropertyInfo::Get(void* owner) const {
    if (target) {
        // Reference properties have no `get`, only `target`. A target that is not a handle target,
        // such as a plain record, reads as None and can still be reached through `target`.
        Instance t = target(owner);
        if (t && t.type->ops().toHandleTarget) return Value(t.type->ops().toHandleTarget(t.ptr));
        return Value();
    }
    void* tmp = type->CreateValue();
    if (!tmp) return Value();
    get(owner, tmp);
    Value v = type->Read(tmp);
    type->DestroyValue(tmp);
    return v;
}

bool PropertyInfo::Set(void* owner, const Value& v) const {
    // Reference properties end here as well, since they are never given a setter.
    if (!set) return false;
    void* tmp = type->CreateValue();
    if (!tmp) return false;
    // Start from the current value so a partial conversion cannot leave garbage.
    get(owner, tmp);
    bool ok = type->Write(tmp, v);
    // The setter runs only after a full conversion, so a refused value causes no side effects on
    // the owner.
    if (ok) set(owner, tmp);
    type->DestroyValue(tmp);
    return ok;
}

// All arguments are converted before the call is made. With two arguments of which the second does
// not convert, both temporaries exist, the operation is not called, and both are destroyed below.
bool MethodInfo::Invoke(void* owner, const std::vector<Value>& values) const {
    if (values.size() != args.size()) return false;
    std::vector<void*> temps;
    bool ok = true;
    for (size_t i = 0; i < args.size() && ok; ++i) {
        void* t = args[i]->CreateValue();
        if (!t) {
            ok = false;
            break;
        }
        // Stored before Write so that a failed conversion is still cleaned up; index i in `temps`
        // keeps matching index i in `args`.
        temps.push_back(t);
        ok = args[i]->Write(t, values[i]);
    }
    if (ok) {
        std::vector<const void*> ptrs(temps.begin(), temps.end());
        invoke(owner, ptrs.data());
    }
    for (size_t i = 0; i < temps.size(); ++i) args[i]->DestroyValue(temps[i]);
    return ok;
}

// ---- registry ----

TypeRegistry& TypeRegistry::Global() {
    // Never destroyed: descriptors are reachable from function-local statics until exit.
    static TypeRegistry* registry = new TypeRegistry();
    static bool engineTypes = false;
    if (!engineTypes) {
        // Set before registering, because describing the engine types calls Global() again; with
        // the flag still false that would recurse without end.
        engineTypes = true;
        RegisterEngineTypes(*registry);
    }
    return *registry;
}

// Descriptors are held by unique_ptr, so their addresses survive growth of the vector and can be
// kept as raw pointers. The map entry is made first, while `desc` still owns the object.
void TypeRegistry::Adopt(std::unique_ptr<TypeDesc> desc) {
    byType_.emplace(desc->cppType(), desc.get());
    owned_.push_back(std::move(desc));
}

// Must run after Describe, which may change the name. On a clash the first type keeps the name;
// the second is still listed and still found by its C++ type.
void TypeRegistry::IndexName(const TypeDesc* desc) {
    auto [it, inserted] = byName_.emplace(desc->name(), desc);
    if (!inserted && it->second != desc)
        Log::Error("Type registry: two types are named '" + desc->name() + "'; give one a Name()");
    order_.push_back(desc);
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::TypeOfTarget(const HandleTarget& target) const {
    return Find(std::type_index(typeid(target)));
}

// The cast goes through the registered type because the HandleTarget part need not lie at the
// start of the object. An object whose exact class is not registered gives an empty instance, even
// if a base is registered.
Instance TypeRegistry::InstanceOf(HandleTarget* target) const {
    if (!target) return {};
    const TypeDesc* t = TypeOfTarget(*target);
    if (!t || !t->ops().fromHandleTarget) return {};
    return {t->ops().fromHandleTarget(target), t};
}

Instance TypeRegistry::FindComponent(SceneObject& object, std::string_view typeName) const {
    const TypeDesc* t = Find(typeName);
    return t ? FindComponent(object, *t) : Instance{};
}

Instance TypeRegistry::FindComponent(SceneObject& object, const TypeDesc& type) const {
    // The transform is reached through its own accessor and has no fromComponent operation, so it
    // needs this case ahead of the component scan.
    if (type.cppType() == std::type_index(typeid(Transform))) return {&object.transform(), &type};
    if (!type.ops().fromComponent) return {};
    for (const auto& c : object.components()) {
        void* p = type.ops().fromComponent(c.get());
        if (!p) continue;
        // The first component that casts to the type wins. It is returned as its exact class when
        // that is registered, otherwise as the type asked for, with the pointer already cast to
        // match.
        Instance most = InstanceOf(c.get());
        return most ? most : Instance{p, &type};
    }
    return {};
}

Component* TypeRegistry::AddComponent(SceneObject& object, std::string_view typeName) const {
    const TypeDesc* t = Find(typeName);
    if (!t || !t->ops().addTo) return nullptr;
    return t->ops().addTo(object);
}

// ---- helpers for TypeOf ----

namespace detail {

std::string DefaultTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // The last "::"-separated part outside template brackets and parentheses.
    int depth = 0;
    // For "game::PlayerData::InitPlayerData" this becomes 6, then 18, leaving "InitPlayerData". In
    // "a::Box<b::C>" the inner separator lies at depth 1 and is ignored, leaving "Box<b::C>".
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

namespace {
// Makes the protected parts of TypeDesc reachable for descriptors that no Describe function
// builds: primitives, containers, references and ObjectTemplate.
class BareDesc final : public TypeDesc {
public:
    BareDesc(TypeKind kind, std::type_index cpp, std::string name) : TypeDesc(kind, cpp) {
        name_ = std::move(name);
    }
    void setName(std::string n) { name_ = std::move(n); }
    TypeOps& ops() { return ops_; }
};

template <class T>
std::unique_ptr<BareDesc> MakePrimitive(TypeKind kind, const char* name) {
    auto d = std::make_unique<BareDesc>(kind, typeid(T), name);
    FillValueOps<T>(d->ops());
    return d;
}
}  // namespace

// Meant for the kinds filled in below; other slots hold null. These descriptors belong to this
// table and are not handed to the registry.
const TypeDesc* PrimitiveType(TypeKind kind) {
    static const auto table = [] {
        std::vector<std::unique_ptr<BareDesc>> t(static_cast<size_t>(TypeKind::Opaque) + 1);
        t[size_t(TypeKind::Bool)] = MakePrimitive<bool>(TypeKind::Bool, "bool");
        t[size_t(TypeKind::Int)] = MakePrimitive<int>(TypeKind::Int, "int");
        t[size_t(TypeKind::Float)] = MakePrimitive<float>(TypeKind::Float, "float");
        t[size_t(TypeKind::Text)] = MakePrimitive<std::string>(TypeKind::Text, "string");
        t[size_t(TypeKind::Vec2)] = MakePrimitive<Vec2>(TypeKind::Vec2, "Vec2");
        t[size_t(TypeKind::Vec3)] = MakePrimitive<Vec3>(TypeKind::Vec3, "Vec3");
        t[size_t(TypeKind::Quat)] = MakePrimitive<Quat>(TypeKind::Quat, "Quat");
        t[size_t(TypeKind::Color)] = MakePrimitive<Color>(TypeKind::Color, "Color");
        t[size_t(TypeKind::LayerMask)] = MakePrimitive<LayerMask>(TypeKind::LayerMask, "LayerMask");
        return t;
    }();
    return table[static_cast<size_t>(kind)].get();
}

std::unique_ptr<TypeDesc> MakeBareDesc(TypeKind kind, std::type_index cpp) {
    return std::make_unique<BareDesc>(kind, cpp, "");
}

// The cast is valid only for descriptors made by MakeBareDesc; a TypeInfo or EnumInfo must not be
// passed.
void SetDescName(TypeDesc& d, std::string name) {
    static_cast<BareDesc&>(d).setName(std::move(name));
}

}  // namespace detail

// Adopted but not indexed by name, so it is found by C++ type only. No value operations are filled
// in, so CreateValue returns null for it.
const TypeDesc* TypeMaker<ObjectTemplate>::Get() {
    static const TypeDesc* desc = [] {
        auto d =
            std::make_unique<detail::BareDesc>(TypeKind::Opaque, typeid(ObjectTemplate), "ObjectTemplate");
        const TypeDesc* raw = d.get();
        TypeRegistry::Global().Adopt(std::move(d));
        return raw;
    }();
    return desc;
}

}  // namespace eng
