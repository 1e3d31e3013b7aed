// Designer-wired callback lists: calls of registered operations (TypeInfo::Method) on a target
// object or component, stored as data so that content files can set them and template instances
// copy them with their targets pointed at the copies.
//
// Each call names its target (a scene object, and optionally one of its components by type), an
// operation, and either static arguments (converted to the operation's argument types by Value's
// table) or none, in which case an operation taking exactly the list's own event arguments receives
// those. At most one static argument may be a scene reference (Destroy(object)); asset arguments
// (templates, sprites) are unrestricted.
//
// Invoke calls in order; a call whose target is gone, or whose operation or arguments no longer fit,
// is skipped silently. Content form (JsonIO, AssetLibrary):
//   [{"object": "Canvas/Buttons", "component": "LevelManager", "method": "Restart"},
//    {"object": "Controls", "method": "SetActive", "args": [false]}]
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

struct BoundCall {
    Handle<SceneObject> object;
    Handle<Component> component;  // empty: the operation is the object's own (SetActive)
    bool onComponent = false;     // the call names a component (gone once that component is)
    std::string method;
    std::vector<Value> args;
    // The static argument that is a scene reference, kept as handles (index into args, or -1).
    int refArg = -1;
    Handle<SceneObject> refObject;
    Handle<Component> refComponent;

    // The registered target instance (empty when the target is gone).
    Instance Target() const;
};

class BoundCallListBase {
public:
    BoundCallListBase() = default;
    BoundCallListBase(const BoundCallListBase&) = default;
    BoundCallListBase& operator=(const BoundCallListBase&) = default;

    std::vector<BoundCall> calls;

    // The event argument types of the list (BoundCallList<A...>).
    virtual const std::vector<const TypeDesc*>& eventArgs() const = 0;

protected:
    ~BoundCallListBase() = default;
    // Runs one call; `event` points at the event arguments (count = eventArgs().size()).
    static void Run(const BoundCall& call, const std::vector<const TypeDesc*>& eventTypes,
                    const void* const* event);
};

template <class... A>
class BoundCallList final : public BoundCallListBase {
public:
    void Invoke(const A&... args) const {
        const void* event[sizeof...(A) + 1] = {static_cast<const void*>(&args)..., nullptr};
        // A copy, so a call that changes the list does not disturb this pass.
        std::vector<BoundCall> pass = calls;
        for (const BoundCall& c : pass) Run(c, Types(), event);
    }
    const std::vector<const TypeDesc*>& eventArgs() const override { return Types(); }
    size_t size() const { return calls.size(); }

private:
    static const std::vector<const TypeDesc*>& Types() {
        static const std::vector<const TypeDesc*> types{TypeOf<std::remove_cvref_t<A>>()...};
        return types;
    }
};

// The operation a call would run on `target` with `argCount` static arguments, or (argCount 0)
// the one taking the event's own arguments; null when there is none. When the call's static
// argument `refArg` is a scene reference, an overload of the same name and count taking that kind
// of reference (a component when `refIsComponent`, else a scene object) is preferred, so that one
// operation name can take either (Destroy(object) and Destroy(component)).
const MethodInfo* FindBoundMethod(const TypeDesc& target, const std::string& name, size_t argCount,
                                  const std::vector<const TypeDesc*>& eventTypes, int refArg = -1,
                                  bool refIsComponent = false);

namespace detail {
template <class T>
struct IsBoundCallList : std::false_type {};
template <class... A>
struct IsBoundCallList<BoundCallList<A...>> : std::true_type {};
std::unique_ptr<TypeDesc> MakeCallListDesc(std::type_index cpp, void (*fill)(TypeOps&));
}  // namespace detail

template <class T>
requires detail::IsBoundCallList<T>::value struct TypeMaker<T> {
    static const TypeDesc* Get() {
        static const TypeDesc* desc = nullptr;
        if (desc) return desc;
        TypeRegistry& reg = TypeRegistry::Global();
        if (const TypeDesc* known = reg.Find(std::type_index(typeid(T)))) return desc = known;
        std::unique_ptr<TypeDesc> d = detail::MakeCallListDesc(typeid(T), &Fill);
        desc = d.get();
        reg.Adopt(std::move(d));
        return desc;
    }

private:
    static void Fill(TypeOps& ops) {
        detail::FillValueOps<T>(ops);
        ops.callList = [](void* p) -> BoundCallListBase* { return static_cast<T*>(p); };
    }
};

}  // namespace eng
