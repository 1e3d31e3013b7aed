/*
 * Turns JSON into typed values and back, steered by TypeDesc descriptions instead of code per
 * type. When reading, ReadMembers looks each key up as a field or writable property, Read converts
 * by kind and recurses through lists and records, and Keeps and KeepsRecordRules test the declared
 * rules. The writer mirrors this with WriteFields, Write and WriteCall. Both sides track the path
 * of the member at hand and keep the first failure with its path. Scene references and assets go
 * through hooks in the options; without the hook, a non-null one is an error.
 */
#include "engine/reflect/JsonIO.h"

#include "engine/reflect/BoundCallList.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace eng {

// Whole and fractional numbers get different words because Read tells them apart: 2.5 given to an
// int reads "expected an integer, got a number with a fraction".
std::string DescribeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported JSON value";
    }
}

Json FloatToJson(float v) {
    // JSON has no infinities; unbreakable joint limits and the like are written as text.
    if (std::isinf(v)) return Json(v > 0 ? "Infinity" : "-Infinity");
    // Only NaN is left at this point. It becomes null, which Read refuses for a float member.
    if (!std::isfinite(v)) return Json(nullptr);
    char buf[64];
    // Goes through the shortest text of the float, so that 0.1f is stored as the double 0.1 and
    // not as 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return Json(d);
}

namespace {
// "[i]" (built by appending: GCC 12 misreports "[" + std::to_string(i) under -Wrestrict).
std::string IndexPart(size_t i) {
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}

// Index parts attach without a dot: "spawners", "[2]", "interval" becomes "spawners[2].interval".
std::string JoinPath(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& p : path) {
        if (!out.empty() && p.front() != '[') out += '.';
        out += p;
    }
    return out;
}

// The "expected" half of a mismatch message, with DescribeJson giving the "got" half: "expected an
// array of 3 numbers, got an array of 2".
std::string KindWord(const TypeDesc& t) {
    switch (t.kind()) {
        case TypeKind::Bool:
            return "a boolean";
        case TypeKind::Int:
            return "an integer";
        case TypeKind::Float:
            return "a number";
        case TypeKind::Text:
            return "a string";
        case TypeKind::Enum:
            return "a " + t.name() + " name";
        case TypeKind::Vec2:
            return "an array of 2 numbers";
        case TypeKind::Vec3:
            return "an array of 3 numbers";
        case TypeKind::Quat:
            return "an array of 4 numbers (x, y, z, w) or {\"euler\": [x, y, z]}";
        case TypeKind::Color:
            return "an array of 3 or 4 numbers";
        case TypeKind::LayerMask:
            return "an integer layer mask";
        case TypeKind::List:
            return "an array";
        case TypeKind::Array:
            return "an array of " + std::to_string(t.arraySize()) + " elements";
        case TypeKind::Record:
        case TypeKind::Component:
            return "an object";
        case TypeKind::SharedRecord:
            return "an object or null";
        default:
            return "a reference";
    }
}
}  // namespace

// ---- reader ----

std::string JsonReader::memberPath() const {
    return JoinPath(path_);
}

void JsonReader::Fail(std::string message) {
    // The first failure wins, so a precise message from deep inside survives the general one a
    // caller may add on the way out. The path is stored now because callers pop their parts as
    // they return.
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
    errorMember_ = memberPath();
}

void JsonReader::Warn(std::string message) {
    // Leaves failed_ alone, so reading goes on and warnings pile up in order.
    warnings_.push_back({memberPath(), std::move(message)});
}

// Tests a value already stored at p. `j` is the JSON it came from, or null for a member the file
// left out, in which case only the stored default can be judged. Returns true when reading may go
// on, which includes a broken WarnOnly rule.
bool JsonReader::Keeps(const FieldRule& rule, const TypeDesc& type, const void* p, const Json* j) {
    if (failed_) return false;
    std::string why;
    // Scene references are resolved after the file was read: a required one is checked by its JSON.
    if (rule.required() && j) {
        if (j->is_null()) {
            why = "is required, got null";
        } else if (j->is_array()) {
            // Looks at the direct elements and stops at the first null: ["A", null] gives "element
            // [1] is required, got null".
            for (size_t i = 0; i < j->size() && why.empty(); ++i)
                if ((*j)[i].is_null()) why = "element " + IndexPart(i) + " is required, got null";
        }
    }
    if (why.empty()) why = rule.Check(type, p);
    // Names are asked about only when the value itself passed. Empty strings are left out; a rule
    // that wants text there needs Required as well.
    if (why.empty() && !rule.names().empty() && options_.name) {
        auto ask = [&](const std::string& v) {
            if (!v.empty()) options_.name(*this, rule.names(), v, rule.warnOnly());
        };
        if (type.kind() == TypeKind::Text) {
            ask(*static_cast<const std::string*>(p));
        } else if ((type.kind() == TypeKind::List || type.kind() == TypeKind::Array) &&
                   type.element()->kind() == TypeKind::Text) {
            // The accessor takes a mutable pointer; the elements are only read here.
            void* mp = const_cast<void*>(p);
            for (size_t i = 0, n = type.ops().size(p); i < n; ++i)
                ask(*static_cast<const std::string*>(type.ops().at(mp, i)));
        }
    }
    // The name hook returns nothing but is handed the reader, so a refusal by the hook shows up in
    // failed_.
    if (why.empty()) return !failed_;
    if (rule.warnOnly()) {
        Warn(std::move(why));
        return true;
    }
    Fail(std::move(why));
    return false;
}

namespace {
// An int or float member (field or readable property) by name, as a double.
bool NumberOf(Instance t, const std::string& name, double& out) {
    // Gives false for kinds other than int and float, which makes KeepsRecordRules pass over the
    // pair.
    auto read = [&](const TypeDesc& type, const void* p) {
        if (type.kind() == TypeKind::Int)
            out = *static_cast<const int*>(p);
        else if (type.kind() == TypeKind::Float)
            out = *static_cast<const float*>(p);
        else
            return false;
        return true;
    };
    // A field wins over a property of the same name, as in ReadMembers. The member may belong to a
    // base type, so the pointer is first converted to the type that declared it.
    if (const FieldInfo* f = t.type->FindField(name))
        return read(*f->type, f->Address(t.type->Upcast(t.ptr, f->owner)));
    const PropertyInfo* prop = t.type->FindProperty(name);
    if (!prop || !prop->get) return false;
    // A property has no address to read from, so its getter fills a temporary that is destroyed
    // before returning.
    void* tmp = prop->type->CreateValue();
    if (!tmp) return false;
    prop->get(t.type->Upcast(t.ptr, prop->owner), tmp);
    bool ok = read(*prop->type, tmp);
    prop->type->DestroyValue(tmp);
    return ok;
}

// to_string writes six decimals: "0.500000" becomes "0.5", and "10.000000" loses its zeros and
// then its point. The test for a point keeps the zeros of a whole number such as "100" from being
// cut.
std::string Plain(double v) {
    std::string s = std::to_string(v);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}
}  // namespace

// Checks what a single member cannot show, so it must run after all keys were read: required
// members left out, ordered pairs and name lists. An ordered pair then compares final values,
// whether each came from the file or is a default.
bool JsonReader::KeepsRecordRules(Instance target, const Json& j) {
    // Required members the file left out keep their defaults: those must hold something too.
    for (const FieldInfo* f : target.type->Fields()) {
        // Members present in the file already went through Keeps in ReadMembers.
        if (!f->rule.required() || j.contains(f->name)) continue;
        const void* at = f->Address(target.type->Upcast(target.ptr, f->owner));
        const TypeKind k = f->type->kind();
        path_.push_back(f->name);
        bool ok = true;
        // Reference kinds are tested here by their handle, because FieldRule::Check lets them pass
        // as not yet resolved.
        if ((k == TypeKind::ObjectRef || k == TypeKind::ComponentRef) && !f->type->ops().handleGet(at)) {
            ok = f->rule.warnOnly();
            if (ok)
                Warn("is required, not given");
            else
                Fail("is required, not given");
        } else if (k != TypeKind::ObjectRef && k != TypeKind::ComponentRef) {
            // With no JSON to look at, Keeps goes straight to the default value: a Required string
            // that starts out empty fails here.
            ok = Keeps(f->rule, *f->type, at, nullptr);
        }
        path_.pop_back();
        if (!ok) return false;
    }
    // Each type lists just its own pairs, so the walk up the bases is what brings inherited ones
    // in.
    for (const TypeDesc* t = target.type; t; t = t->base()) {
        for (const OrderedPair& pair : t->ownOrderedPairs()) {
            double lo = 0, hi = 0;
            // Equal values pass, and a pair with a member that cannot be read as a number is
            // passed over. With a low of 5 and a high of 3 the error sits on the high member and
            // ends in "(5), got 3".
            if (!NumberOf(target, pair.low, lo) || !NumberOf(target, pair.high, hi) || lo <= hi) continue;
            path_.push_back(pair.high);
            Fail("must not be below " + pair.low + " (" + Plain(lo) + "), got " + Plain(hi));
            path_.pop_back();
            return false;
        }
    }
    // Lists are handed over only by a record that passed the steps above, those declared by base
    // types included.
    if (options_.nameList) {
        for (const TypeDesc* t = target.type; t; t = t->base())
            for (const NameListInfo& list : t->ownNameLists())
                options_.nameList(list.kind, list.names(target.ptr));
    }
    return true;
}

// False has two forms: a specific error already set by Fail, or none when the JSON is not a number
// at all. Callers can answer both with their general mismatch error, since Fail ignores it after a
// specific one.
bool JsonReader::ReadNumber(const Json& j, double& out) {
    if (j.is_string() && (j == "Infinity" || j == "-Infinity")) {
        // rule_ is the rule of the member being read, set by ReadMembers. Where there is none,
        // infinity is refused.
        if (!rule_ || !rule_->allowsInfinity()) {
            Fail(j.get<std::string>() + " is not allowed here: expected a finite number");
            return false;
        }
        // HUGE_VAL is infinity as a double and stays infinite when the caller narrows it to float.
        out = j == "Infinity" ? HUGE_VAL : -HUGE_VAL;
        return true;
    }
    if (!j.is_number()) return false;
    out = j.get<double>();
    // Every number lands in a 32-bit float: one beyond its range would turn into infinity unseen.
    if (std::fabs(out) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number " + j.dump() + " is out of range for a float");
        return false;
    }
    return true;
}

// `p` must point at a constructed value of `type`, since the cases assign to it and do not build
// it. On false that value may be partly overwritten, for example a list with its first elements
// read.
bool JsonReader::Read(const TypeDesc& type, void* p, const Json& j) {
    // Self-nesting records (a list of nodes holding lists of nodes) read recursively: bound the depth.
    struct Depth {
        // Counts up on entry and down in the destructor, so that each of the many returns below
        // restores the depth.
        int& d;
        explicit Depth(int& v) : d(++v) {}
        ~Depth() { --d; }
    } depth(depth_);
    // Lists and their elements count separately: a list of records is one level, each record a
    // second, and a member of that record a third.
    if (depth_ > kMaxDepth) {
        Fail("values are nested more than " + std::to_string(kMaxDepth) + " deep");
        return false;
    }
    if (failed_) return false;
    // Returns false itself, so that a case can set the error and leave in one statement.
    auto wrong = [&] {
        Fail("expected " + KindWord(type) + ", got " + DescribeJson(j));
        return false;
    };
    // The length must match exactly; a short array is not filled up. Elements before a bad one are
    // already written to `out`, so callers use it only on true.
    auto numbers = [&](float* out, size_t n) {
        if (!j.is_array() || j.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            double d = 0;
            if (!ReadNumber(j[i], d)) return false;
            out[i] = static_cast<float>(d);
        }
        return true;
    };
    switch (type.kind()) {
        case TypeKind::Bool:
            if (!j.is_boolean()) return wrong();
            *static_cast<bool*>(p) = j.get<bool>();
            return true;
        case TypeKind::Int: {
            // Goes by how the number is written: 2.0 is refused although it is whole.
            if (!j.is_number_integer()) return wrong();
            // Unsigned values are compared as unsigned, because one above the int64_t range would
            // turn negative if converted first and look small. 3000000000 is refused here, being
            // above 2147483647.
            if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                       : (j.get<int64_t>() < std::numeric_limits<int>::min() ||
                                          j.get<int64_t>() > std::numeric_limits<int>::max())) {
                Fail("integer " + j.dump() + " is out of range");
                return false;
            }
            *static_cast<int*>(p) = static_cast<int>(j.get<int64_t>());
            return true;
        }
        case TypeKind::Float: {
            double d = 0;
            if (!ReadNumber(j, d)) return wrong();
            *static_cast<float*>(p) = static_cast<float>(d);
            return true;
        }
        case TypeKind::Text:
            if (!j.is_string()) return wrong();
            *static_cast<std::string*>(p) = j.get<std::string>();
            return true;
        case TypeKind::Enum: {
            int64_t v = 0;
            if (j.is_string()) {
                // A name and a number are held to the same standard: either must belong to a
                // registered value of the enum.
                if (!type.EnumFromName(j.get<std::string>(), v)) {
                    Fail("unknown " + type.name() + " name '" + j.get<std::string>() + "'");
                    return false;
                }
            } else if (j.is_number_integer()) {
                v = j.get<int64_t>();
                if (!type.EnumName(v)) {
                    Fail(j.dump() + " is not a value of " + type.name());
                    return false;
                }
            } else {
                return wrong();
            }
            type.ops().enumSet(p, v);
            return true;
        }
        case TypeKind::Vec2: {
            float f[2];
            if (!numbers(f, 2)) return wrong();
            *static_cast<Vec2*>(p) = Vec2(f[0], f[1]);
            return true;
        }
        case TypeKind::Vec3: {
            float f[3];
            if (!numbers(f, 3)) return wrong();
            *static_cast<Vec3*>(p) = Vec3(f[0], f[1], f[2]);
            return true;
        }
        case TypeKind::Quat: {
            float f[4];
            // The Euler form counts only as the sole key, as in {"euler": [0, 90, 0]}. Anything
            // else falls through to the four-number form and its error.
            if (j.is_object() && j.size() == 1 && j.contains("euler")) {
                const Json& e = j["euler"];
                float a[3];
                bool ok = e.is_array() && e.size() == 3;
                for (size_t i = 0; ok && i < 3; ++i) {
                    double d = 0;
                    ok = ReadNumber(e[i], d);
                    a[i] = static_cast<float>(d);
                }
                // `a` is completely filled only when ok held to the end, so this return has to
                // come before it is used.
                if (!ok) return wrong();
                *static_cast<Quat*>(p) = Quat::Euler(Vec3(a[0], a[1], a[2]));
                return true;
            }
            if (!numbers(f, 4)) return wrong();
            // A zero quaternion turns everything it touches into NaN.
            if (double(f[0]) * f[0] + double(f[1]) * f[1] + double(f[2]) * f[2] + double(f[3]) * f[3] <
                1e-12) {
                Fail("a rotation needs a non-zero length, got " + j.dump());
                return false;
            }
            *static_cast<Quat*>(p) = Quat(f[0], f[1], f[2], f[3]);
            return true;
        }
        case TypeKind::Color: {
            // Alpha starts at 1, so [1, 0, 0] reads as opaque red, while a fourth number replaces
            // it.
            float f[4] = {0, 0, 0, 1};
            if (!(j.is_array() && j.size() == 3 ? numbers(f, 3) : numbers(f, 4))) return wrong();
            for (int i = 0; i < 4; ++i) {
                // This range holds whatever the member's own rule says; even a rule allowing
                // infinity gets no infinite component through.
                if (!(f[i] >= 0 && f[i] <= kMaxColor)) {
                    Fail("colour component " + std::string(1, "rgba"[i]) + " must be between 0 and " +
                         std::to_string(static_cast<int>(kMaxColor)) + ", got " +
                         j[static_cast<size_t>(i)].dump());
                    return false;
                }
            }
            *static_cast<Color*>(p) = Color(f[0], f[1], f[2], f[3]);
            return true;
        }
        case TypeKind::LayerMask: {
            if (!j.is_number_integer()) return wrong();
            int64_t v = j.get<int64_t>();
            // The mask has 32 bits. A number too large for int64_t comes out negative from the
            // conversion above and is caught by the first test.
            if (v < 0 || v > 0xFFFFFFFFll) {
                Fail("layer mask " + j.dump() + " is out of range");
                return false;
            }
            *static_cast<LayerMask*>(p) = LayerMask(static_cast<uint32_t>(v));
            return true;
        }
        case TypeKind::List:
        case TypeKind::Array: {
            if (!j.is_array()) return wrong();
            // A fixed array takes exactly its own number of elements; a list takes whatever the
            // file gives.
            if (type.kind() == TypeKind::Array && j.size() != type.arraySize()) return wrong();
            // In place: the target is thrown away by the caller when reading fails. After the resize
            // element addresses stay put, so reference hooks may keep them for later fix-ups.
            if (type.ops().resize) type.ops().resize(p, j.size());
            bool ok = true;
            for (size_t i = 0; i < j.size() && ok; ++i) {
                path_.push_back(IndexPart(i));
                ok = Read(*type.element(), type.ops().at(p, i), j[i]);
                path_.pop_back();
            }
            return ok;
        }
        case TypeKind::Record:
        case TypeKind::Component:
            if (!j.is_object()) return wrong();
            return ReadMembers({p, &type}, j);
        case TypeKind::SharedRecord: {
            if (j.is_null()) {
                type.ops().sharedSet(p, nullptr);
                return true;
            }
            // Meshes, materials, textures: shared from the content library by path.
            const bool assetRef = j.is_object() && j.contains("asset");
            // Either side can ask for an asset: the element type by always loading as one, or the
            // JSON by holding an "asset" key. Anything else is a record written in place.
            if (type.element()->loadsAsAsset() || assetRef) {
                if (!options_.asset) {
                    Fail("asset references are not allowed here");
                    return false;
                }
                return options_.asset(*this, j, type, p);
            }
            if (!j.is_object()) return wrong();
            const TypeDesc& rec = *type.element();
            void* raw = rec.CreateValue();
            if (!raw) {
                Fail(rec.name() + " cannot be created");
                return false;
            }
            // Owned from here on, so a failed ReadMembers frees it. The deleter goes through the
            // record's descriptor, which therefore has to outlive every holder of the object.
            std::shared_ptr<void> obj(raw, [d = &rec](void* q) { d->DestroyValue(q); });
            if (!ReadMembers({raw, &rec}, j)) return false;
            // Set only after the whole record was read; a failure leaves the previous pointer in
            // the member.
            type.ops().sharedSet(p, std::move(obj));
            return true;
        }
        case TypeKind::ObjectRef:
        case TypeKind::ComponentRef:
            // Null needs no lookup, so it clears the handle even where scene references are not
            // allowed.
            if (j.is_null()) return type.ops().handleSet(p, nullptr);
            if (!options_.reference) {
                Fail("references to scene objects are not allowed here");
                return false;
            }
            return options_.reference(*this, j, type, p);
        case TypeKind::AssetRef:
            if (j.is_null()) {
                type.ops().sharedSet(p, nullptr);
                return true;
            }
            if (!options_.asset) {
                Fail("asset references are not allowed here");
                return false;
            }
            return options_.asset(*this, j, type, p);
        case TypeKind::Opaque:
            Fail(type.name() + " cannot be read from JSON");
            return false;
        case TypeKind::CallList: {
            if (!j.is_array()) return wrong();
            BoundCallListBase& list = *type.ops().callList(p);
            list.calls.assign(j.size(), BoundCall{});  // sized once: hooks keep element addresses
            for (size_t i = 0; i < j.size(); ++i) {
                path_.push_back(IndexPart(i));
                bool ok = ReadCall(list, list.calls[i], j[i]);
                path_.pop_back();
                if (!ok) return false;
            }
            return true;
        }
    }
    return false;
}
// Fills one call in stages: shape and keys, target type, operation, then references and arguments.
// The hooks run only once the operation is known to exist, and they receive addresses inside
// `call`, which therefore must already sit in its final place in the list.
bool JsonReader::ReadCall(const BoundCallListBase& list, BoundCall& call, const Json& j) {
    if (j.is_null()) return true;  // an empty call, skipped when invoked
    auto str = [&](const char* key) { return j.contains(key) && j[key].is_string(); };
    if (!j.is_object() || !str("object") || !str("method") ||
        (j.contains("component") && !str("component")) || (j.contains("args") && !j["args"].is_array())) {
        Fail(
            "expected a call {\"object\": \"path\"[, \"component\": \"Type\"], \"method\": \"Name\"[, "
            "\"args\": "
            "[...]]}, got " +
            DescribeJson(j));
        return false;
    }
    // Checked here regardless of strictMembers, so a misspelt "args" is an error and does not
    // quietly turn into a call without arguments.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "object" && it.key() != "component" && it.key() != "method" && it.key() != "args") {
            Fail("unknown key '" + it.key() + "' in a call");
            return false;
        }
    }
    if (!options_.reference) {
        Fail("callback lists are not allowed here");
        return false;
    }
    // Without a component the operation is looked up on the scene object itself, as with
    // SetActive.
    const TypeDesc* target = TypeOf<SceneObject>();
    if (j.contains("component")) {
        const std::string name = j["component"].get<std::string>();
        target = TypeRegistry::Global().Find(name);
        if (!target || !target->isComponent()) {
            Fail(target ? "'" + name + "' is not a component type" : "unknown type '" + name + "'");
            return false;
        }
    }
    call.method = j["method"].get<std::string>();
    // A missing "args" and an empty one mean the same: count 0, for which FindBoundMethod looks at
    // the list's event argument types.
    const Json args = j.contains("args") ? j["args"] : Json::array();
    // The first argument written as a scene reference picks between overloads taking an object or a
    // component.
    int refHint = -1;
    bool refHintComponent = false;
    // Needed before the operation is known, so it goes by the JSON alone. For Destroy with
    // [{"object": "A", "component": "Door"}] it yields index 0 and a component, which prefers the
    // overload taking a component.
    for (size_t i = 0; i < args.size() && refHint < 0; ++i) {
        if (args[i].is_object() && args[i].contains("object")) {
            refHint = static_cast<int>(i);
            refHintComponent = args[i].contains("component");
        }
    }
    const MethodInfo* m =
        FindBoundMethod(*target, call.method, args.size(), list.eventArgs(), refHint, refHintComponent);
    if (!m) {
        Fail(target->name() + " has no operation '" + call.method + "' taking " +
             std::to_string(args.size()) + (args.size() == 1 ? " argument" : " arguments"));
        return false;
    }
    // Rebuilds the target as a plain reference, the form the hook also gets for fields. The object
    // is resolved for each call, and the component in addition when one is named.
    Json objectRef = Json::object();
    objectRef["object"] = j["object"];
    if (!options_.reference(*this, objectRef, *TypeOf<Handle<SceneObject>>(), &call.object)) return false;
    if (j.contains("component")) {
        objectRef["component"] = j["component"];
        // Kept apart from the handle, since an empty handle alone could also mean that no
        // component was named.
        call.onComponent = true;
        if (!options_.reference(*this, objectRef, *TypeOf<Handle<Component>>(), &call.component))
            return false;
    }
    // One slot per argument, so indexes match the operation's. The slot of a scene reference stays
    // empty, its target being held in refObject or refComponent.
    call.args.assign(args.size(), Value());
    for (size_t i = 0; i < args.size(); ++i) {
        const TypeDesc& at = *m->args[i];
        path_.push_back("args" + IndexPart(i));
        bool ok = true;
        if (at.kind() == TypeKind::ObjectRef || at.kind() == TypeKind::ComponentRef) {
            // A call has room for one reference. Once refArg is set, a further reference argument
            // is refused, even a null one.
            if (call.refArg >= 0) {
                Fail("a call takes at most one scene reference argument");
                ok = false;
            } else if (args[i].is_null()) {
                // A null is stored as an ordinary argument and leaves refArg at -1, so a real
                // reference may still follow.
                call.args[i] = Value(static_cast<HandleTarget*>(nullptr));
            } else {
                call.refArg = static_cast<int>(i);
                Json ref = args[i];
                // The parameter already says which component is wanted: {"object": "A"} gets that
                // type's name added before the hook sees it.
                if (at.kind() == TypeKind::ComponentRef && ref.is_object() && !ref.contains("component"))
                    ref["component"] = at.element()->name();
                ok = at.kind() == TypeKind::ObjectRef
                         ? options_.reference(*this, ref, *TypeOf<Handle<SceneObject>>(), &call.refObject)
                         : options_.reference(*this, ref, *TypeOf<Handle<Component>>(), &call.refComponent);
            }
        } else {
            // Other arguments take two steps: Read turns the JSON into the parameter's own type in
            // a temporary, with the usual checks, and the descriptor then packs that into a Value
            // for storage.
            void* tmp = at.CreateValue();
            ok = tmp && Read(at, tmp, args[i]);
            if (ok) call.args[i] = at.Read(tmp);
            // An argument that read well but left an empty Value cannot be stored, so it is
            // reported now and not when the call runs.
            if ((ok && call.args[i].empty()) || !tmp) {
                Fail("an argument of type " + at.name() + " cannot be given in a file");
                ok = false;
            }
            at.DestroyValue(tmp);
        }
        path_.pop_back();
        if (!ok) return false;
    }
    return true;
}

// Applies each key of `j` to the target, then the rules across members, then the type's own check.
// Nested records come through here too, so each is complete and checked before its owner goes on.
// Members already written stay changed when a later one fails.
bool JsonReader::ReadMembers(Instance target, const Json& j) {
    if (failed_) return false;
    if (!j.is_object()) {
        Fail("expected an object, got " + DescribeJson(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        path_.push_back(key);
        bool ok = true;
        // Nested records set rule_ for their own members. Putting it back afterwards means a list
        // of records, for instance, does not leave a stale rule behind.
        const FieldRule* outer = rule_;
        // Fields are looked up first, so a field hides a property of the same name.
        if (const FieldInfo* f = target.type->FindField(key)) {
            void* owner = target.type->Upcast(target.ptr, f->owner);
            rule_ = &f->rule;
            // The rule is tested on the value as stored, after conversion; the JSON goes along for
            // references that are not resolved yet.
            ok = Read(*f->type, f->Address(owner), it.value()) &&
                 Keeps(f->rule, *f->type, f->Address(owner), &it.value());
        } else if (const PropertyInfo* prop = target.type->FindProperty(key); prop && prop->writable()) {
            // Scene references are fixed up at their address later, which a property does not have.
            bool sceneRef =
                prop->type->kind() == TypeKind::ObjectRef || prop->type->kind() == TypeKind::ComponentRef;
            void* owner = target.type->Upcast(target.ptr, prop->owner);
            // Freed however the setter leaves (component code may throw on a value it refuses).
            const TypeDesc* ptype = prop->type;
            std::unique_ptr<void, std::function<void(void*)>> value(
                ptype->CreateValue(), [ptype](void* v) { ptype->DestroyValue(v); });
            void* tmp = value.get();
            // A null reference may pass, because Read clears the temporary handle without needing
            // a later fix-up.
            if (!tmp || (sceneRef && !it.value().is_null())) {
                Fail(sceneRef ? "a reference can only be given to a field"
                              : "property cannot be set from JSON");
                ok = false;
            } else {
                // Starts from the current value: a record property given with only some of its
                // keys keeps the others.
                prop->get(owner, tmp);
                // The value lives in a temporary: references inside it (a list of handles, a record
                // holding one, a callback list) would be fixed up after it is gone. Refuse them.
                auto saved = std::move(options_.reference);
                options_.reference = [](JsonReader& r, const Json&, const TypeDesc&, void*) {
                    r.Fail("a reference can only be given to a field");
                    return false;
                };
                rule_ = &prop->rule;
                ok = Read(*prop->type, tmp, it.value()) && Keeps(prop->rule, *prop->type, tmp, &it.value());
                // The real hook has to be back before the next key, which may be a field that
                // takes references.
                options_.reference = std::move(saved);
                // The setter sees only a value that was read completely and passed its rule.
                if (ok) prop->set(owner, tmp);
            }
        } else if (options_.strictMembers) {
            // A property without a setter also ends here, since only writable ones matched above.
            // When strictMembers is off, such keys are skipped without a message.
            Fail(target.type->name() + " has no field '" + key + "'");
            ok = false;
        }
        rule_ = outer;
        path_.pop_back();
        if (!ok) return false;
    }
    // The declared rules go first, so the type's check can rely on its ordered pairs being in
    // order.
    if (!KeepsRecordRules(target, j)) return false;
    if (target.type->check()) {
        std::string problem = target.type->check()(target.ptr);
        if (!problem.empty()) {
            Fail(std::move(problem));
            return false;
        }
    }
    return true;
}

// ---- writer ----

void JsonWriter::Fail(std::string message) {
    // As in the reader, the first error and its path are kept and later ones dropped.
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
    errorMember_ = JoinPath(path_);
}

// Null is both the result after a failure and the proper form of an empty reference, so a caller
// has to look at failed_ and not at the result. After a failure further calls return at once.
Json JsonWriter::Write(const TypeDesc& type, const void* p) {
    if (failed_) return nullptr;
    auto floats = [](std::initializer_list<float> fs) {
        Json a = Json::array();
        for (float f : fs) a.push_back(FloatToJson(f));
        return a;
    };
    switch (type.kind()) {
        case TypeKind::Bool:
            return *static_cast<const bool*>(p);
        case TypeKind::Int:
            return *static_cast<const int*>(p);
        case TypeKind::Float:
            return FloatToJson(*static_cast<const float*>(p));
        case TypeKind::Text:
            return *static_cast<const std::string*>(p);
        case TypeKind::Enum: {
            int64_t v = type.ops().enumGet(p);
            // The name is preferred; a value without a registered one is written as its number.
            if (const std::string* n = type.EnumName(v)) return *n;
            return v;
        }
        case TypeKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(p);
            return floats({v.x, v.y});
        }
        case TypeKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(p);
            return floats({v.x, v.y, v.z});
        }
        case TypeKind::Quat: {
            const Quat& q = *static_cast<const Quat*>(p);
            return floats({q.x, q.y, q.z, q.w});
        }
        case TypeKind::Color: {
            const Color& c = *static_cast<const Color*>(p);
            return floats({c.r, c.g, c.b, c.a});
        }
        case TypeKind::LayerMask:
            return static_cast<const LayerMask*>(p)->bits;
        case TypeKind::List:
        case TypeKind::Array: {
            Json a = Json::array();
            // The element accessor wants a mutable pointer; nothing is changed through it.
            void* mp = const_cast<void*>(p);
            size_t n = type.ops().size(p);
            for (size_t i = 0; i < n; ++i) {
                path_.push_back(IndexPart(i));
                a.push_back(Write(*type.element(), type.ops().at(mp, i)));
                path_.pop_back();
            }
            return a;
        }
        case TypeKind::Record:
        case TypeKind::Component:
            return WriteFields({const_cast<void*>(p), &type});
        case TypeKind::SharedRecord: {
            std::shared_ptr<const void> s = type.ops().sharedGet(p);
            if (!s) return nullptr;
            // Assets are written as whatever the hook returns. Other shared records are written
            // out in place, so two members sharing one record each put a full copy into the file.
            if (type.element()->loadsAsAsset()) {
                if (!options_.asset) {
                    Fail("asset references cannot be written here");
                    return nullptr;
                }
                std::optional<Json> j = options_.asset(*this, type, s);
                return j ? *j : Json(nullptr);
            }
            return WriteFields({const_cast<void*>(s.get()), type.element()});
        }
        case TypeKind::ObjectRef:
        case TypeKind::ComponentRef: {
            // An empty handle needs no hook and becomes null. A hook that returns nothing has the
            // same result without an error.
            HandleTarget* t = type.ops().handleGet(p);
            if (!t) return nullptr;
            if (!options_.reference) {
                Fail("references to scene objects cannot be written here");
                return nullptr;
            }
            std::optional<Json> j = options_.reference(*this, type, *t);
            return j ? *j : Json(nullptr);
        }
        case TypeKind::AssetRef: {
            std::shared_ptr<const void> s = type.ops().sharedGet(p);
            if (!s) return nullptr;
            if (!options_.asset) {
                Fail("asset references cannot be written here");
                return nullptr;
            }
            std::optional<Json> j = options_.asset(*this, type, s);
            return j ? *j : Json(nullptr);
        }
        case TypeKind::Opaque:
            Fail(type.name() + " cannot be written to JSON");
            return nullptr;
        case TypeKind::CallList: {
            const BoundCallListBase& list = *type.ops().callList(const_cast<void*>(p));
            Json a = Json::array();
            for (size_t i = 0; i < list.calls.size() && !failed_; ++i) {
                path_.push_back(IndexPart(i));
                a.push_back(WriteCall(list, list.calls[i]));
                path_.pop_back();
            }
            return a;
        }
    }
    return nullptr;
}
// The counterpart of ReadCall. A call whose target is gone becomes null, which ReadCall takes as
// an empty call, so the calls after it keep their positions.
Json JsonWriter::WriteCall(const BoundCallListBase& list, const BoundCall& call) {
    Instance target = call.Target();
    if (!target || !call.object) return nullptr;  // its target is gone
    if (!options_.reference) {
        Fail("callback lists cannot be written here");
        return nullptr;
    }
    Json j = Json::object();
    std::optional<Json> ref =
        call.component ? options_.reference(*this, *TypeOf<Handle<Component>>(), *call.component.get())
                       : options_.reference(*this, *TypeOf<Handle<SceneObject>>(), *call.object.get());
    if (!ref) return nullptr;
    // The hook's keys are copied beside "method", since a call holds its target's keys at its own
    // top level.
    for (auto it = ref->begin(); it != ref->end(); ++it) j[it.key()] = it.value();
    j["method"] = call.method;
    // Leaving "args" out keeps this a call with no static arguments when it is read back.
    if (call.args.empty()) return j;
    // The stored values carry no parameter types, so the operation is looked up again, with the
    // same kind of hints ReadCall uses to choose between overloads.
    const MethodInfo* m = FindBoundMethod(*target.type, call.method, call.args.size(), list.eventArgs(),
                                          call.refArg, static_cast<bool>(call.refComponent));
    if (!m) {
        Fail(target.type->name() + " has no operation '" + call.method + "'");
        return nullptr;
    }
    Json args = Json::array();
    for (size_t i = 0; i < call.args.size(); ++i) {
        const TypeDesc& at = *m->args[i];
        path_.push_back("args" + IndexPart(i));
        // The slot in call.args is empty for this one: the target comes from whichever handle is
        // set, and is written as null if it has gone.
        if (static_cast<int>(i) == call.refArg) {
            HandleTarget* t = call.refComponent ? static_cast<HandleTarget*>(call.refComponent.get())
                                                : static_cast<HandleTarget*>(call.refObject.get());
            std::optional<Json> r;
            if (t) r = options_.reference(*this, at, *t);
            args.push_back(r ? *r : Json(nullptr));
        } else {
            // The reverse of reading: the Value is converted into a temporary of the parameter's
            // type, which Write can then turn into JSON.
            void* tmp = at.CreateValue();
            if (tmp && at.Write(tmp, call.args[i]))
                args.push_back(Write(at, tmp));
            else
                Fail("an argument does not convert to " + at.name());
            at.DestroyValue(tmp);
        }
        path_.pop_back();
    }
    j["args"] = std::move(args);
    return j;
}

// Writes every field, whether or not it still has its default value, and then the stored
// properties. After a failure the object returned is incomplete.
Json JsonWriter::WriteFields(Instance source) {
    Json o = Json::object();
    for (const FieldInfo* f : source.type->Fields()) {
        path_.push_back(f->name);
        void* owner = source.type->Upcast(source.ptr, f->owner);
        o[f->name] = Write(*f->type, f->Address(owner));
        path_.pop_back();
        if (failed_) return o;
    }
    // Designer settings behind setters, after the fields (a field of the same name wins).
    for (const PropertyInfo* prop : source.type->Properties()) {
        // Only properties marked as stored go into the file, and only if no field has already
        // written that name.
        if (!prop->stored || !prop->get || o.contains(prop->name)) continue;
        void* tmp = prop->type->CreateValue();
        if (!tmp) continue;
        path_.push_back(prop->name);
        prop->get(source.type->Upcast(source.ptr, prop->owner), tmp);
        o[prop->name] = Write(*prop->type, tmp);
        path_.pop_back();
        prop->type->DestroyValue(tmp);
        // Tested after the temporary was destroyed, so stopping early does not leak it.
        if (failed_) break;
    }
    return o;
}

}  // namespace eng
