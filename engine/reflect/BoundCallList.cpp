#include "engine/reflect/BoundCallList.h"

#include <cstdlib>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

namespace {

// The type whose operations an entry names: the component type, or SceneObject for "".
const TypeDesc* OwnerType(const std::string& component, std::string& why) {
    if (component.empty()) return TypeOf<SceneObject>();
    const TypeDesc* type = TypeRegistry::Global().Find(component);
    if (!type) {
        why = "unknown type '" + component + "'";
        return nullptr;
    }
    if (!type->isComponent()) {
        why = "'" + component + "' is not a component type";
        return nullptr;
    }
    return type;
}

// "1, 2, 3", "(1, 2, 3)" or "[1 2 3]": exactly n numbers.
bool ParseNumbers(const std::string& text, float* out, size_t n) {
    std::string s;
    for (char c : text) s += (c == '(' || c == ')' || c == '[' || c == ']' || c == ',') ? ' ' : c;
    const char* p = s.c_str();
    for (size_t i = 0; i < n; ++i) {
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        if (end == p) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

bool ToArgument(const TypeDesc& type, const std::string& text, Value& out) {
    float f[4] = {0, 0, 0, 1};
    switch (type.kind()) {
        case TypeKind::Vec2:
            if (!ParseNumbers(text, f, 2)) return false;
            out = Vec2{f[0], f[1]};
            break;
        case TypeKind::Vec3:
            if (!ParseNumbers(text, f, 3)) return false;
            out = Vec3{f[0], f[1], f[2]};
            break;
        case TypeKind::Color:
            if (!ParseNumbers(text, f, 4) && !ParseNumbers(text, f, 3)) return false;
            out = Color{f[0], f[1], f[2], f[3]};
            break;
        default:
            out = Value(text);
    }
    // The Value table decides the rest; a trial write tells whether it fits.
    void* trial = type.CreateValue();
    const bool ok = trial && type.Write(trial, out);
    type.DestroyValue(trial);
    return ok;
}

const MethodInfo* FindOperation(const BoundCall& call, std::vector<Value>& args, std::string& why) {
    const TypeDesc* owner = OwnerType(call.component, why);
    if (!owner) return nullptr;
    const MethodInfo* m = owner->FindMethod(call.method, static_cast<int>(call.arguments.size()));
    if (!m) {
        why = owner->name() + " has no operation '" + call.method + "' taking " +
              std::to_string(call.arguments.size()) + " argument" + (call.arguments.size() == 1 ? "" : "s");
        return nullptr;
    }
    args.resize(call.arguments.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!ToArgument(*m->args[i], call.arguments[i], args[i])) {
            why = "argument " + std::to_string(i + 1) + " of " + owner->name() + "." + call.method + " ('" +
                  call.arguments[i] + "') is not a " + m->args[i]->name();
            return nullptr;
        }
    }
    return m;
}

}  // namespace

void BoundCall::Describe(TypeInfo<BoundCall>& t) {
    t.Field("target", &BoundCall::target);
    t.Field("component", &BoundCall::component);
    t.Field("method", &BoundCall::method);
    t.Field("arguments", &BoundCall::arguments);
    t.Check([](const BoundCall& c) { return c.Check(); });
}

std::string BoundCall::Check() const {
    std::vector<Value> args;
    std::string why;
    FindOperation(*this, args, why);
    return why;
}

bool BoundCall::Invoke() const {
    SceneObject* object = target.get();
    if (!object) return false;
    std::vector<Value> args;
    std::string why;
    const MethodInfo* m = FindOperation(*this, args, why);
    if (!m) return false;
    Instance owner = component.empty() ? Instance{object, TypeOf<SceneObject>()}
                                       : TypeRegistry::Global().FindComponent(*object, component);
    if (!owner) return false;
    return m->Invoke(owner.type->Upcast(owner.ptr, m->owner), args);
}

void BoundCallList::Describe(TypeInfo<BoundCallList>& t) {
    t.Field("calls", &BoundCallList::calls);
}

void BoundCallList::Add(SceneObject& target, std::string component, std::string method,
                        std::vector<std::string> arguments) {
    calls.push_back(
        {Handle<SceneObject>(&target), std::move(component), std::move(method), std::move(arguments)});
}

void BoundCallList::Invoke() const {
    // A call may change or destroy the list's owner: call from a copy of the entries.
    const std::vector<BoundCall> snapshot = calls;
    for (const BoundCall& c : snapshot) c.Invoke();
}

}  // namespace eng
