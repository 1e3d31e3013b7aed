/*
 * Runs a stored call: finds the live target, picks the method by name and arguments, then invokes
 * it on the part of the object that declares it. A call whose target or method cannot be found is
 * skipped silently. Arguments come either from the event itself or from the values stored with the
 * call, in which one slot may be filled by an object or component reference.
 */
#include "engine/reflect/BoundCallList.h"

namespace eng {

Instance BoundCall::Target() const {
    TypeRegistry& reg = TypeRegistry::Global();
    if (component) return reg.InstanceOf(component.get());
    // A call on a component that was destroyed is gone with it; it never falls back to the object.
    if (onComponent) return Instance{};
    return object ? reg.InstanceOf(object.get()) : Instance{};
}

// Each search walks from the most derived type to its bases. A reference argument first looks for
// a parameter of the exact reference kind, so overloads taking an object or a component are told
// apart; failing that, name and count decide. With no stored arguments, a method matching the
// event wins over a parameterless one, even if it is declared further up the chain.
const MethodInfo* FindBoundMethod(const TypeDesc& target, const std::string& name, size_t argCount,
                                  const std::vector<const TypeDesc*>& eventTypes, int refArg,
                                  bool refIsComponent) {
    if (refArg >= 0 && static_cast<size_t>(refArg) < argCount) {
        const TypeKind wanted = refIsComponent ? TypeKind::ComponentRef : TypeKind::ObjectRef;
        for (const TypeDesc* t = &target; t; t = t->base())
            for (const MethodInfo& m : t->ownMethods())
                if (m.name == name && m.args.size() == argCount &&
                    m.args[static_cast<size_t>(refArg)]->kind() == wanted)
                    return &m;
    }
    if (argCount > 0 || eventTypes.empty()) return target.FindMethod(name, static_cast<int>(argCount));
    // No static arguments: an operation taking the event's own arguments, else a parameterless one.
    for (const TypeDesc* t = &target; t; t = t->base())
        for (const MethodInfo& m : t->ownMethods())
            if (m.name == name && m.args == eventTypes) return &m;
    return target.FindMethod(name, 0);
}

void BoundCallListBase::Run(const BoundCall& call, const std::vector<const TypeDesc*>& eventTypes,
                            const void* const* event) {
    Instance target = call.Target();
    if (!target) return;
    const MethodInfo* m = FindBoundMethod(*target.type, call.method, call.args.size(), eventTypes,
                                          call.refArg, static_cast<bool>(call.refComponent));
    if (!m) return;
    // The method expects a pointer to its declaring type, which may differ from the pointer to the
    // derived object.
    void* owner = target.type->Upcast(target.ptr, m->owner);
    if (!owner) return;
    // The method was matched on the event's own types, so the event's argument pointers can be
    // passed straight through.
    if (call.args.empty() && !m->args.empty()) {
        m->invoke(owner, event);
        return;
    }
    if (call.refArg < 0) {
        m->Invoke(owner, call.args);
        return;
    }
    // Works on a copy, since the stored call is const and its reference is looked up afresh on
    // each run.
    std::vector<Value> args = call.args;
    HandleTarget* ref = call.refComponent ? static_cast<HandleTarget*>(call.refComponent.get())
                                          : static_cast<HandleTarget*>(call.refObject.get());
    args[static_cast<size_t>(call.refArg)] = Value(ref);
    m->Invoke(owner, args);
}

namespace detail {
namespace {
class CallListDesc final : public TypeDesc {
public:
    // fill supplies the operations for the concrete list type, so this one class describes them
    // all.
    CallListDesc(std::type_index cpp, void (*fill)(TypeOps&)) : TypeDesc(TypeKind::CallList, cpp) {
        name_ = "callback list";
        fill(ops_);
    }
};
}  // namespace

std::unique_ptr<TypeDesc> MakeCallListDesc(std::type_index cpp, void (*fill)(TypeOps&)) {
    return std::make_unique<CallListDesc>(cpp, fill);
}
}  // namespace detail

}  // namespace eng
