// Designer-wired calls: a list of operations on other objects' components, named in content files
// and called in order when the list fires (a button's click, a trigger's enter).
//
// Each entry names a target object, the registered type of one of its components ("" for the
// object itself, e.g. its SetActive), an operation registered on that type (TypeInfo::Method) and
// up to two static arguments written as text: numbers, booleans, strings and enumeration names as
// the Value table converts them, vectors and colours as "x, y, z" (brackets optional). A content
// file naming an unknown type or operation, or arguments that do not fit it, is refused when it
// loads. Unlike CallbackList, copying the list copies the entries: they are designer data, and an
// object template's copies point at the matching new objects. An entry whose target is gone is
// skipped without a log line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

class SceneObject;
template <class T>
class TypeInfo;

struct BoundCall {
    Handle<SceneObject> target;
    std::string component;  // a component type registered by name, "" for the object itself
    std::string method;
    std::vector<std::string> arguments;

    // Calls the operation; false when the target, component or operation is missing or the
    // arguments do not convert (nothing is called then).
    bool Invoke() const;
    // "" when the component type, operation and arguments fit each other; otherwise what is wrong.
    std::string Check() const;

    static void Describe(TypeInfo<BoundCall>& t);
};

class BoundCallList {
public:
    std::vector<BoundCall> calls;

    void Add(SceneObject& target, std::string component, std::string method,
             std::vector<std::string> arguments = {});
    // Calls every entry in order.
    void Invoke() const;
    bool empty() const { return calls.empty(); }

    static void Describe(TypeInfo<BoundCallList>& t);
};

}  // namespace eng
