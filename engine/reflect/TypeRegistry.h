// The type registry: component, record and enumeration types by name, with their public fields,
// properties and bindable operations by name and type, in declaration order.
//
// The content loader, the debug scene dump, the record serializer, the parameter linker and
// field-by-field copies all work from this one table. It only describes types; it never creates
// scene objects by itself and writes no log lines on ordinary paths.
//
// ---- Registering a type ----
// A type describes itself once, in one place: a static member `Describe` (or, for a type whose
// header cannot change, a free `void Describe(TypeInfo<T>&)` in its namespace):
//
//     class HealthController : public Character_Part {       // Character_Part is registered too
//     public:
//         float MaxHP = 100;
//         std::vector<Handle<SceneObject>> bones;
//         float Health() const;  void SetHealth(float v);
//         void SetFullHealth();  void Push(const Vec3& force);
//
//         static void Describe(TypeInfo<HealthController>& t) {
//             t.Base<Character_Part>();                // omit for a direct Component subclass
//             t.Field("MaxHP", &HealthController::MaxHP);
//             t.Field("bones", &HealthController::bones);
//             t.Property("Health", &HealthController::Health, &HealthController::SetHealth);
//             t.Method("SetFullHealth", &HealthController::SetFullHealth);
//             t.Method("Push", &HealthController::Push);   // 0, 1 or 2 static arguments
//         }
//     };
//
// and one registration line, in the area's registration function (see below):
//     TypeRegistry::Global().Add<HealthController>();
//
// Designer values behind setters are declared with t.Setting(name, getter, setter): a property that
// content files give and the content writer writes back. Asset types name how they load:
// t.AssetLoader(fn) for files that are not JSON (PNG, WAV), t.JsonAsset("mesh", fn) for a JSON file
// kind of their own; a field holding such a type by shared pointer is always an asset reference.
// t.Check(fn) adds a consistency check run after a record was read from content.
//
// What a designer value must satisfy is declared with the member (FieldRule.h): a range, finite or
// not, required, naming an entry of a name list; t.Ordered("min", "max") keeps one member at or
// below another, and t.NameList("weapon", fn) says which names a record offers to Names rules.
// The content reader checks them all at load.
//
// Enumerations describe their names with a free function in their namespace:
//     void Describe(EnumInfo<EntryPointMode>& e) {
//         e.Value("ThisTransform", EntryPointMode::ThisTransform);
//         e.Value("CustomEntryPoint", EntryPointMode::CustomEntryPoint);
//     }
//
// Type names default to the class name without namespaces or enclosing classes
// ("game::PlayerData::InitPlayerData" is "InitPlayerData"); `t.Name("...")` overrides it.
// A type is described the first time anything asks for it (TypeOf<T>(), or as the type of a
// described field), so record types used as fields register themselves.
//
// ---- Why explicit registration calls ----
// The engine is a static library: the linker drops every object file nothing references, so a
// static-initialisation registrar in a component's .cpp that nothing else uses would silently
// vanish (and with it the type's name, so content naming it would fail to load). Registration is
// therefore explicit and reachable: TypeRegistry::Global() runs RegisterEngineTypes() (EngineTypes.h)
// on first use, which registers the engine's own types and calls each engine area's registration
// function; the game and the toolkit each provide one function (RegisterGameTypes() and the like)
// that the program calls before it loads content, and tests add the types they need.
//
// Member kinds: bool, int, float, std::string, enumerations, Vec2, Vec3, Quat, Color, LayerMask,
// std::vector and std::array of any kind, described records (inline), std::shared_ptr<T> (a
// record shared by reference), Handle<SceneObject>, Handle<Transform>, Handle<C> of a component
// type, TemplateRef and std::shared_ptr<const A> (assets: data assets, sprites, sound clips), and
// BoundCallList<A...> (designer-wired calls of registered operations, BoundCallList.h).
//
// Live objects are looked up by their dynamic C++ type: a component of a class that was never
// registered is invisible to lookups by name (FindComponent still finds it through a registered base
// when asked for the base, seen as that base).
//
// Lookups: FindField / FindProperty include inherited members; Fields() lists them base first, in
// declaration order. Paths ("a.b.c") resolve through MemberPath.h, which also copies every field
// between instances (CopyFields). Single-threaded: types are described on the main thread.
//
// Asset types that are not JSON (sprites, sound clips) register like records and add
// `t.AssetLoader([](const std::string& file, std::string& error) -> std::shared_ptr<const T> {...})`;
// fields of type std::shared_ptr<const T> then load them by path from content files.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/FieldRule.h"
#include "engine/reflect/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

class TypeDesc;
class TypeRegistry;
class JsonReader;
class BoundCallListBase;
template <class T>
class TypeInfo;
template <class E>
class EnumInfo;

enum class TypeKind : uint8_t {
    Bool,
    Int,
    Float,
    Text,
    Enum,
    Vec2,
    Vec3,
    Quat,
    Color,
    LayerMask,
    List,          // std::vector<E>
    Array,         // std::array<E, N>
    Record,        // a described class that is not a component (also SceneObject, Transform)
    Component,     // a described Component subclass
    SharedRecord,  // std::shared_ptr<T> of a record
    ObjectRef,     // Handle<SceneObject>
    ComponentRef,  // Handle<T> of a component type or of Transform
    AssetRef,      // std::shared_ptr<const A>, TemplateRef
    Opaque,        // ObjectTemplate: only referenced, never read member by member
    CallList,      // BoundCallList<A...> (BoundCallList.h)
};

// A typed address: a value of `type` at `ptr` (ptr points at exactly that type).
struct Instance {
    void* ptr = nullptr;
    const TypeDesc* type = nullptr;
    explicit operator bool() const { return ptr != nullptr && type != nullptr; }
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    const TypeDesc* owner = nullptr;
    std::function<void*(void*)> address;  // owner instance -> field
    FieldRule rule;                       // what a value read from content must satisfy

    void* Address(void* owner) const { return address(owner); }
    Value Get(void* owner) const;
    bool Set(void* owner, const Value& v) const;
};

struct PropertyInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    const TypeDesc* owner = nullptr;
    // For value properties: copies the value into `out` (a value of `type`), and sets it.
    std::function<void(const void* owner, void* out)> get;
    std::function<void(void* owner, const void* value)> set;  // empty: read-only
    // For properties returning a described class by reference or pointer (`Transform& transform()`).
    std::function<Instance(void* owner)> target;
    // A designer setting (declared with TypeInfo::Setting): content files give it by name and the
    // content writer writes it back after the fields, so a component whose designer values sit
    // behind setters survives a round trip.
    bool stored = false;
    FieldRule rule;  // what a value read from content must satisfy

    bool writable() const { return static_cast<bool>(set); }
    Value Get(void* owner) const;
    bool Set(void* owner, const Value& v) const;
};

struct MethodInfo {
    std::string name;
    const TypeDesc* owner = nullptr;
    std::vector<const TypeDesc*> args;  // 0-2 static argument types
    std::function<void(void* owner, const void* const* args)> invoke;

    // Converts the values to the argument types (by Value's table); false, with no call, when one
    // does not convert or the count differs.
    bool Invoke(void* owner, const std::vector<Value>& values) const;
};

// Type-specific operations, filled in by TypeOf<T>().
struct TypeOps {
    void* (*create)() = nullptr;  // new T(), null when not default-constructible
    void (*destroy)(void*) = nullptr;
    void (*assign)(void* dst, const void* src) = nullptr;  // null when not copy-assignable
    // Enumerations.
    int64_t (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int64_t) = nullptr;
    // Lists and arrays.
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;  // null for arrays
    void* (*at)(void*, size_t) = nullptr;
    // Handles: the target (null when empty), and setting it (false when the target is of a type the
    // handle cannot hold; null clears).
    HandleTarget* (*handleGet)(const void*) = nullptr;
    bool (*handleSet)(void*, HandleTarget*) = nullptr;
    // Shared pointers (assets and shared records).
    std::shared_ptr<const void> (*sharedGet)(const void*) = nullptr;
    void (*sharedSet)(void*, std::shared_ptr<void>) = nullptr;
    // Classes.
    void* (*fromComponent)(Component*) = nullptr;  // dynamic cast, null when not this type
    Component* (*toComponent)(void*) = nullptr;
    HandleTarget* (*toHandleTarget)(void*) = nullptr;
    void* (*fromHandleTarget)(HandleTarget*) = nullptr;
    Component* (*addTo)(SceneObject&) = nullptr;  // AddComponent<T>, null when not constructible
    // Callback lists.
    BoundCallListBase* (*callList)(void*) = nullptr;
};

// Loads an asset of a type that is not stored as JSON (a sprite from an image, a sound clip): from
// the file's full path; on failure it returns null and says why in `error`.
using AssetLoaderFn = std::function<std::shared_ptr<const void>(const std::string& file, std::string& error)>;
// Reads an asset described by its own kind of JSON file ({"kind": "mesh", ...}): values and asset
// references inside it are read through `values` (which knows the content library); on failure it
// calls values.Fail (naming the member) and returns null.
using JsonAssetReaderFn =
    std::function<std::shared_ptr<const void>(JsonReader& values, const nlohmann::ordered_json& file)>;
// A record's own consistency check after it was read from content: "" when it is fine, otherwise
// what is wrong (an operation name that does not exist...).
using RecordCheckFn = std::function<std::string(const void* record)>;
// The names a record offers to Names rules of one kind (the weapons of a catalogue).
struct NameListInfo {
    std::string kind;
    std::function<std::vector<std::string>(const void* record)> names;
};
// Two numeric members of one record (ints or floats) where the first may not exceed the second.
struct OrderedPair {
    std::string low, high;
};

class TypeDesc {
public:
    TypeDesc(const TypeDesc&) = delete;
    TypeDesc& operator=(const TypeDesc&) = delete;
    virtual ~TypeDesc() = default;

    const std::string& name() const { return name_; }
    TypeKind kind() const { return kind_; }
    std::type_index cppType() const { return cppType_; }
    const TypeOps& ops() const { return ops_; }

    // Classes.
    const TypeDesc* base() const { return base_; }
    bool IsA(const TypeDesc* other) const;
    // Converts a pointer to this type into a pointer to `ancestor` (itself or a base); null otherwise.
    void* Upcast(void* p, const TypeDesc* ancestor) const;
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<PropertyInfo>& ownProperties() const { return properties_; }
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }
    // Inherited members included, base first, each in declaration order.
    std::vector<const FieldInfo*> Fields() const;
    std::vector<const PropertyInfo*> Properties() const;
    // Own members first, then the base's (a redeclared name hides the base's).
    const FieldInfo* FindField(std::string_view name) const;
    const PropertyInfo* FindProperty(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, int argCount = -1) const;
    bool isComponent() const { return kind_ == TypeKind::Component; }
    const AssetLoaderFn& assetLoader() const { return assetLoader_; }
    // Assets with a JSON file kind of their own: the kind name and the reader.
    const std::string& assetKind() const { return assetKind_; }
    const JsonAssetReaderFn& jsonAssetReader() const { return jsonAssetReader_; }
    // Types loaded only as assets (a file loader or a JSON reader of their own): a field holding one
    // by shared pointer is written and read as an asset reference, never inline.
    bool loadsAsAsset() const { return assetLoader_ || jsonAssetReader_; }
    const RecordCheckFn& check() const { return check_; }
    // Own rules across members and name lists (not the base's: see base()).
    const std::vector<OrderedPair>& ownOrderedPairs() const { return ordered_; }
    const std::vector<NameListInfo>& ownNameLists() const { return nameLists_; }

    // Enumerations: names and values in declaration order.
    const std::vector<std::pair<std::string, int64_t>>& enumValues() const { return enumValues_; }
    bool EnumFromName(std::string_view name, int64_t& out) const;
    const std::string* EnumName(int64_t value) const;

    // Lists, arrays, references and shared pointers: the element or target type.
    const TypeDesc* element() const { return element_; }
    size_t arraySize() const { return arraySize_; }

    // A new default value of this type (null when it cannot be made), freed by DestroyValue.
    void* CreateValue() const { return ops_.create ? ops_.create() : nullptr; }
    void DestroyValue(void* p) const {
        if (p) ops_.destroy(p);
    }

    // Reads and writes a value of this type at `p` through Value (conversion table in Value.h).
    // Lists, arrays, records and opaque types read as None and refuse writes.
    Value Read(const void* p) const;
    bool Write(void* p, const Value& v) const;
    // What a member of this type points at, for walking paths: a record is itself; a handle, shared
    // record or asset is its target (empty when null); other kinds give nothing.
    Instance Deref(void* p) const;

protected:
    TypeDesc(TypeKind kind, std::type_index cpp) : kind_(kind), cppType_(cpp) {}

    friend class TypeRegistry;
    template <class>
    friend struct TypeMaker;

    std::string name_;
    TypeKind kind_;
    std::type_index cppType_;
    TypeOps ops_;
    const TypeDesc* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    const TypeDesc* element_ = nullptr;
    size_t arraySize_ = 0;
    std::vector<FieldInfo> fields_;
    std::vector<PropertyInfo> properties_;
    std::vector<MethodInfo> methods_;
    std::vector<std::pair<std::string, int64_t>> enumValues_;
    AssetLoaderFn assetLoader_;
    std::string assetKind_;
    JsonAssetReaderFn jsonAssetReader_;
    RecordCheckFn check_;
    std::vector<OrderedPair> ordered_;
    std::vector<NameListInfo> nameLists_;
};

// Every described class and enumeration, by name and by C++ type.
class TypeRegistry {
public:
    // The process-wide registry; the engine's own types are in it from the first call.
    static TypeRegistry& Global();

    // Describes T (once) and makes it findable by name; returns its descriptor.
    template <class T>
    const TypeDesc* Add();

    const TypeDesc* Find(std::string_view name) const;
    const TypeDesc* Find(std::type_index type) const;
    // The most derived registered type of a live component, transform or scene object.
    const TypeDesc* TypeOfTarget(const HandleTarget& target) const;
    Instance InstanceOf(HandleTarget* target) const;

    // The component of the named type (or of a type derived from it) on the object, as an instance
    // of its most derived registered type; "Transform" gives the object's transform.
    Instance FindComponent(SceneObject& object, std::string_view typeName) const;
    Instance FindComponent(SceneObject& object, const TypeDesc& type) const;
    // Adds a component of a registered type by name; null when the name is unknown or the type
    // cannot be created.
    Component* AddComponent(SceneObject& object, std::string_view typeName) const;

    // Every registered class and enumeration, in registration order.
    const std::vector<const TypeDesc*>& types() const { return order_; }

    // Used by TypeOf<T>(): keeps the descriptor and indexes it by C++ type, then by name.
    void Adopt(std::unique_ptr<TypeDesc> desc);
    void IndexName(const TypeDesc* desc);

private:
    TypeRegistry() = default;
    std::vector<std::unique_ptr<TypeDesc>> owned_;
    std::vector<const TypeDesc*> order_;
    std::unordered_map<std::string, const TypeDesc*> byName_;
    std::unordered_map<std::type_index, const TypeDesc*> byType_;
};

// The descriptor of any reflectable C++ type (see the member kinds above); a compile error for
// others.
template <class T>
const TypeDesc* TypeOf();

// The engine's own scene types, described outside their headers (engine/scene does not depend on
// the registry).
void Describe(TypeInfo<SceneObject>& t);
void Describe(TypeInfo<Transform>& t);
void Describe(TypeInfo<Component>& t);

namespace detail {
std::string DefaultTypeName(const std::type_info& type);

template <class T>
concept HasMemberDescribe = requires(TypeInfo<T>& t) {
    T::Describe(t);
};
template <class T>
concept HasFreeDescribe = requires(TypeInfo<T>& t) {
    Describe(t);
};
template <class T>
concept Described = std::is_class_v<T> &&(HasMemberDescribe<T> || HasFreeDescribe<T>);
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(EnumInfo<E>& e) {
    Describe(e);
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class U>
struct IsHandle<Handle<U>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class U>
struct IsShared<std::shared_ptr<U>> : std::true_type {};

// Strips one level of reference or pointer from a getter's result when it names a described class.
template <class R>
struct RefTarget {
    using type = void;
};
template <class U>
requires Described<std::remove_cv_t<U>>
struct RefTarget<U&> {
    using type = std::remove_cv_t<U>;
};
template <class U>
requires Described<std::remove_cv_t<U>>
struct RefTarget<U*> {
    using type = std::remove_cv_t<U>;
};
}  // namespace detail

// The builder a class's Describe receives.
template <class T>
class TypeInfo final : public TypeDesc {
public:
    TypeInfo();

    TypeInfo& Name(std::string_view name) {
        name_ = std::string(name);
        return *this;
    }

    // The registered base class whose members T inherits.
    template <class B>
    TypeInfo& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of T");
        base_ = TypeOf<B>();
        toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    // A public field. The member may be declared in a base class of T.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeInfo& Field(std::string name, F C::*member, FieldRule rule = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.rule = std::move(rule);
        f.type = TypeOf<F>();
        f.owner = this;
        f.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        fields_.push_back(std::move(f));
        return *this;
    }

    // A property: a getter (member function or callable taking const T&) and an optional setter
    // (member function or callable taking T& and the value).
    template <class G>
    TypeInfo& Property(std::string name, G getter) {
        return AddProperty(std::move(name), std::move(getter), nullptr);
    }
    template <class G, class S>
    TypeInfo& Property(std::string name, G getter, S setter, FieldRule rule = {}) {
        AddProperty(std::move(name), std::move(getter), std::move(setter));
        properties_.back().rule = std::move(rule);
        return *this;
    }

    // A property that is also a designer setting (see PropertyInfo::stored).
    template <class G, class S>
    TypeInfo& Setting(std::string name, G getter, S setter, FieldRule rule = {}) {
        AddProperty(std::move(name), std::move(getter), std::move(setter));
        properties_.back().stored = true;
        properties_.back().rule = std::move(rule);
        return *this;
    }

    // A bindable operation with 0, 1 or 2 arguments (results are discarded).
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*method)(A...)) {
        return AddMethod<A...>(std::move(name), [method](T& o, const void* const* args) {
            CallWith<A...>(o, method, args, std::index_sequence_for<A...>{});
        });
    }
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> TypeInfo& Method(std::string name, R (C::*method)(A...) const) {
        return AddMethod<A...>(std::move(name), [method](T& o, const void* const* args) {
            CallWith<A...>(o, method, args, std::index_sequence_for<A...>{});
        });
    }

    // A bindable operation written as a plain function of the instance, for members whose own
    // signature cannot be bound (string_view parameters, overloads): t.Method("SetTrigger",
    // +[](Animator& a, const std::string& name) { a.SetTrigger(name); }).
    template <class... A>
    TypeInfo& Method(std::string name, void (*fn)(T&, A...)) {
        return AddMethod<A...>(std::move(name), [fn](T& o, const void* const* args) {
            CallFn<A...>(o, fn, args, std::index_sequence_for<A...>{});
        });
    }

    // For asset types not stored as JSON (sprites, sound clips): how to load one from a file.
    TypeInfo& AssetLoader(
        std::function<std::shared_ptr<const T>(const std::string& file, std::string& error)> fn) {
        assetLoader_ = [fn = std::move(fn)](const std::string& file, std::string& error) {
            return std::shared_ptr<const void>(fn(file, error));
        };
        return *this;
    }

    // For asset types with a JSON file kind of their own ({"kind": "<kind>", ...}).
    TypeInfo& JsonAsset(
        const std::string& kind,
        std::function<std::shared_ptr<const T>(JsonReader&, const nlohmann::ordered_json&)> fn) {
        assetKind_ = kind;
        jsonAssetReader_ = [fn = std::move(fn)](JsonReader& r, const nlohmann::ordered_json& j) {
            return std::shared_ptr<const void>(fn(r, j));
        };
        return *this;
    }

    // Two numeric members (fields or settings, ints or floats) where `low` may not exceed `high`.
    TypeInfo& Ordered(std::string low, std::string high) {
        ordered_.push_back({std::move(low), std::move(high)});
        return *this;
    }

    // The names a record of this type offers to Names(kind) rules once the content reader read it.
    TypeInfo& NameList(std::string kind, std::function<std::vector<std::string>(const T&)> fn) {
        nameLists_.push_back(
            {std::move(kind), [fn = std::move(fn)](const void* p) { return fn(*static_cast<const T*>(p)); }});
        return *this;
    }

    // A check run on the record after the content reader filled it (see RecordCheckFn).
    TypeInfo& Check(std::function<std::string(const T&)> fn) {
        check_ = [fn = std::move(fn)](const void* p) { return fn(*static_cast<const T*>(p)); };
        return *this;
    }

private:
    template <class G, class S>
    TypeInfo& AddProperty(std::string name, G getter, S setter) {
        using R = std::invoke_result_t<G&, const T&>;
        using Target = typename detail::RefTarget<R>::type;
        PropertyInfo p;
        p.name = std::move(name);
        p.owner = this;
        if constexpr (!std::is_void_v<Target>) {
            // A reference property: walked into, read as a reference when it is a handle target.
            p.type = TypeOf<Target>();
            p.target = [getter](void* owner) -> Instance {
                const T& o = *static_cast<const T*>(owner);
                if constexpr (std::is_pointer_v<R>) {
                    auto* t = std::invoke(getter, o);
                    return {const_cast<Target*>(t), TypeOf<Target>()};
                } else {
                    auto& t = std::invoke(getter, o);
                    return {const_cast<Target*>(&t), TypeOf<Target>()};
                }
            };
        } else {
            using V = std::remove_cvref_t<R>;
            p.type = TypeOf<V>();
            p.get = [getter](const void* owner, void* out) {
                *static_cast<V*>(out) = std::invoke(getter, *static_cast<const T*>(owner));
            };
            if constexpr (!std::is_same_v<S, std::nullptr_t>) {
                p.set = [setter](void* owner, const void* value) {
                    std::invoke(setter, *static_cast<T*>(owner), *static_cast<const V*>(value));
                };
            }
        }
        properties_.push_back(std::move(p));
        return *this;
    }

    template <class... A, class F>
    TypeInfo& AddMethod(std::string name, F call) {
        static_assert(sizeof...(A) <= 2, "bindable operations take at most two arguments");
        MethodInfo m;
        m.name = std::move(name);
        m.owner = this;
        (m.args.push_back(TypeOf<std::remove_cvref_t<A>>()), ...);
        m.invoke = [call](void* owner, const void* const* args) { call(*static_cast<T*>(owner), args); };
        methods_.push_back(std::move(m));
        return *this;
    }

    template <class... A, class F, size_t... I>
    static void CallFn(T& o, F fn, const void* const* args, std::index_sequence<I...>) {
        (void)args;
        fn(o, *static_cast<const std::remove_cvref_t<A>*>(args[I])...);
    }

    template <class... A, class M, size_t... I>
    static void CallWith(T& o, M method, const void* const* args, std::index_sequence<I...>) {
        (void)args;
        (o.*method)(*static_cast<const std::remove_cvref_t<A>*>(args[I])...);
    }
};

// The builder an enumeration's Describe receives.
template <class E>
class EnumInfo final : public TypeDesc {
public:
    EnumInfo();
    EnumInfo& Name(std::string_view name) {
        name_ = std::string(name);
        return *this;
    }
    EnumInfo& Value(std::string name, E value) {
        enumValues_.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }
};

// ---- template definitions ----

template <class T>
struct TypeMaker;

namespace detail {
const TypeDesc* PrimitiveType(TypeKind kind);
std::unique_ptr<TypeDesc> MakeBareDesc(TypeKind kind, std::type_index cpp);
void SetDescName(TypeDesc& d, std::string name);

template <class T>
void FillValueOps(TypeOps& ops) {
    if constexpr (std::is_default_constructible_v<T>) ops.create = []() -> void* { return new T(); };
    ops.destroy = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (std::is_copy_assignable_v<T>)
        ops.assign = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
}
}  // namespace detail

template <class T>
TypeInfo<T>::TypeInfo()
    : TypeDesc(std::is_base_of_v<Component, T> ? TypeKind::Component : TypeKind::Record, typeid(T)) {
    name_ = detail::DefaultTypeName(typeid(T));
    if constexpr (!std::is_abstract_v<T>)
        detail::FillValueOps<T>(ops_);
    else
        ops_.destroy = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (std::is_base_of_v<Component, T>) {
        ops_.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        ops_.toComponent = [](void* p) -> Component* { return static_cast<T*>(p); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            ops_.addTo = [](SceneObject& o) -> Component* { return &o.AddComponent<T>(); };
    }
    if constexpr (std::is_base_of_v<HandleTarget, T>) {
        ops_.toHandleTarget = [](void* p) -> HandleTarget* { return static_cast<T*>(p); };
        ops_.fromHandleTarget = [](HandleTarget* h) -> void* { return dynamic_cast<T*>(h); };
    }
}

template <class E>
EnumInfo<E>::EnumInfo() : TypeDesc(TypeKind::Enum, typeid(E)) {
    name_ = detail::DefaultTypeName(typeid(E));
    detail::FillValueOps<E>(ops_);
    ops_.enumGet = [](const void* p) { return static_cast<int64_t>(*static_cast<const E*>(p)); };
    ops_.enumSet = [](void* p, int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
}

// Described classes: described on first use, then indexed by name.
template <class T>
requires detail::Described<T>
struct TypeMaker<T> {
    static const TypeDesc* Get() {
        static TypeInfo<T>* info = nullptr;  // set before Describe runs, so cycles see it
        if (info) return info;
        auto owned = std::make_unique<TypeInfo<T>>();
        info = owned.get();
        TypeRegistry& reg = TypeRegistry::Global();
        reg.Adopt(std::move(owned));
        if constexpr (detail::HasMemberDescribe<T>)
            T::Describe(*info);
        else
            Describe(*info);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
            if (!info->base()) info->template Base<Component>();
        }
        reg.IndexName(info);
        return info;
    }
};

template <class E>
requires detail::DescribedEnum<E>
struct TypeMaker<E> {
    static const TypeDesc* Get() {
        static EnumInfo<E>* info = nullptr;
        if (info) return info;
        auto owned = std::make_unique<EnumInfo<E>>();
        info = owned.get();
        TypeRegistry& reg = TypeRegistry::Global();
        reg.Adopt(std::move(owned));
        Describe(*info);
        reg.IndexName(info);
        return info;
    }
};

#define ARENA_REFLECT_PRIMITIVE(CppType, Kind)                                         \
    template <>                                                                        \
    struct TypeMaker<CppType> {                                                        \
        static const TypeDesc* Get() { return detail::PrimitiveType(TypeKind::Kind); } \
    };
ARENA_REFLECT_PRIMITIVE(bool, Bool)
ARENA_REFLECT_PRIMITIVE(int, Int)
ARENA_REFLECT_PRIMITIVE(float, Float)
ARENA_REFLECT_PRIMITIVE(std::string, Text)
ARENA_REFLECT_PRIMITIVE(Vec2, Vec2)
ARENA_REFLECT_PRIMITIVE(Vec3, Vec3)
ARENA_REFLECT_PRIMITIVE(Quat, Quat)
ARENA_REFLECT_PRIMITIVE(Color, Color)
ARENA_REFLECT_PRIMITIVE(LayerMask, LayerMask)
#undef ARENA_REFLECT_PRIMITIVE

template <>
struct TypeMaker<ObjectTemplate> {
    static const TypeDesc* Get();
};

// Containers and references: one descriptor per C++ type, kept by the registry.
template <class T>
requires detail::IsVector<T>::value || detail::IsArray<T>::value || detail::IsHandle<T>::value ||
    detail::IsShared<T>::value struct TypeMaker<T> {
    static const TypeDesc* Get() {
        static const TypeDesc* desc = nullptr;
        if (desc) return desc;
        TypeRegistry& reg = TypeRegistry::Global();
        if (const TypeDesc* known = reg.Find(std::type_index(typeid(T)))) return desc = known;
        std::unique_ptr<TypeDesc> d;
        if constexpr (detail::IsVector<T>::value) {
            using E = typename T::value_type;
            static_assert(!std::is_same_v<E, bool>,
                          "std::vector<bool> has no addressable elements; use std::vector<int> or a record");
            d = detail::MakeBareDesc(TypeKind::List, typeid(T));
            Fill(*d, TypeOf<E>(), 0, "List<" + TypeOf<E>()->name() + ">");
            TypeOps& ops = Ops(*d);
            ops.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            ops.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            ops.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (detail::IsArray<T>::value) {
            using E = typename T::value_type;
            d = detail::MakeBareDesc(TypeKind::Array, typeid(T));
            Fill(*d, TypeOf<E>(), std::tuple_size_v<T>,
                 TypeOf<E>()->name() + "[" + std::to_string(std::tuple_size_v<T>) + "]");
            TypeOps& ops = Ops(*d);
            ops.size = [](const void*) { return std::tuple_size_v<T>; };
            ops.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (detail::IsHandle<T>::value) {
            using U = std::remove_cvref_t<decltype(*std::declval<T>().get())>;
            static_assert(std::is_same_v<U, SceneObject> || std::is_same_v<U, Transform> ||
                              std::is_base_of_v<Component, U>,
                          "handles in described fields name scene objects, transforms or components");
            d = detail::MakeBareDesc(
                std::is_same_v<U, SceneObject> ? TypeKind::ObjectRef : TypeKind::ComponentRef, typeid(T));
            Fill(*d, TypeOf<U>(), 0, "reference to " + TypeOf<U>()->name());
            TypeOps& ops = Ops(*d);
            ops.handleGet = [](const void* p) -> HandleTarget* { return static_cast<const T*>(p)->get(); };
            ops.handleSet = [](void* p, HandleTarget* t) {
                if (!t) {
                    static_cast<T*>(p)->reset();
                    return true;
                }
                U* u = dynamic_cast<U*>(t);
                if (!u) return false;
                *static_cast<T*>(p) = u;
                return true;
            };
        } else {
            using U = typename T::element_type;
            using Bare = std::remove_const_t<U>;
            constexpr bool isConst = std::is_const_v<U>;
            static_assert(isConst || detail::Described<Bare>, "shared records must be described classes");
            d = detail::MakeBareDesc(isConst ? TypeKind::AssetRef : TypeKind::SharedRecord, typeid(T));
            Fill(*d, TypeOf<Bare>(), 0, (isConst ? "asset " : "shared ") + TypeOf<Bare>()->name());
            TypeOps& ops = Ops(*d);
            ops.sharedGet = [](const void* p) {
                return std::shared_ptr<const void>(*static_cast<const T*>(p));
            };
            ops.sharedSet = [](void* p, std::shared_ptr<void> v) {
                *static_cast<T*>(p) = std::static_pointer_cast<Bare>(std::move(v));
            };
        }
        detail::FillValueOps<T>(Ops(*d));
        desc = d.get();
        reg.Adopt(std::move(d));
        return desc;
    }

private:
    static TypeOps& Ops(TypeDesc& d) { return d.ops_; }
    static void Fill(TypeDesc& d, const TypeDesc* element, size_t n, std::string name) {
        d.element_ = element;
        d.arraySize_ = n;
        detail::SetDescName(d, std::move(name));
    }
};

template <class T>
const TypeDesc* TypeOf() {
    static_assert(
        requires { TypeMaker<T>::Get(); },
        "TypeOf<T>: T is not reflectable (give it a Describe, or use a supported member kind)");
    return TypeMaker<T>::Get();
}

template <class T>
const TypeDesc* TypeRegistry::Add() {
    return TypeOf<T>();
}

}  // namespace eng
