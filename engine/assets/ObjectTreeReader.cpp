/*
 * Builds objects from parsed JSON in two passes. ReadObject creates the objects, adds components
 * and fills in plain values and assets, while references and names to check are only queued.
 * ResolveReferences then works through both queues, so it has to run after every top object of the
 * file has been read, and the components must stay where they are until then because the queue
 * points into their fields. Both passes share one error slot, and the first failure recorded there
 * stands.
 */
#include "engine/assets/ObjectTreeReader.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/reflect/JsonText.h"
#include "engine/scene/SceneObject.h"

namespace eng {

// Connects a JsonReader to the library. The hooks hold the library by reference, so it has to
// outlive the options and any reader made from them.
JsonReader::Options ContentReaderOptions(
    AssetLibrary& library,
    std::function<bool(JsonReader&, const Json&, const TypeDesc&, void*)> onReference) {
    JsonReader::Options o;
    o.strictMembers = true;
    o.reference = std::move(onReference);
    o.asset = [&library](JsonReader& r, const Json& j, const TypeDesc& type, void* ptr) {
        // Exactly one key is allowed, so an extra key beside "asset" is refused and not ignored.
        if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
            r.Fail("expected an asset reference {\"asset\": \"path\"} or null, got " + DescribeJson(j));
            return false;
        }
        const std::string path = j["asset"].get<std::string>();
        // Templates are opaque to the registry and have their own loader; for other element types
        // the library is told which type the field wants.
        std::shared_ptr<const void> asset = type.element()->kind() == TypeKind::Opaque
                                                ? std::shared_ptr<const void>(library.LoadTemplate(path))
                                                : library.LoadAsset(path, *type.element());
        if (!asset) {
            // The inner error is quoted whole, so a problem several files down still shows the
            // file, object and field it came from.
            r.Fail("cannot load '" + path + "': " + library.lastError().ToString());
            return false;
        }
        // The setter takes a non-const pointer, hence the cast; ownership stays shared with the
        // loaded asset.
        type.ops().sharedSet(ptr, std::const_pointer_cast<void>(asset));
        return true;
    };
    o.nameList = [&library](const std::string& kind, std::vector<std::string> names) {
        library.AddNames(kind, names);
    };
    // Data assets check names at once, against the lists read so far (object trees defer it).
    o.name = [&library](JsonReader& r, const std::string& kind, const std::string& value, bool warnOnly) {
        // A kind with no list at all passes unchecked. Once one list of the kind exists, a value
        // found in none of them is reported.
        if (!library.HasNames(kind) || library.KnowsName(kind, value)) return;
        const std::string why = "names no " + kind + " '" + value + "'";
        if (warnOnly)
            r.Warn(why);
        else
            r.Fail(why);
    };
    return o;
}

// Turns the reader's warnings into content errors with a full field name: "transform" and member
// "localPosition" give "transform.localPosition". A warning without a member keeps the bare field.
void ObjectTreeReader::KeepWarnings(const JsonReader& reader, const std::string& object,
                                    const std::string& field) {
    for (const JsonReader::Warning& w : reader.warnings())
        warnings_.push_back({file_, 0, object, w.member.empty() ? field : field + "." + w.member, w.message});
}

// Keeps the first error, so a later failure on the way out cannot hide the cause. Whether one is
// recorded is judged by the message, so callers must pass a non-empty one. It returns false in
// either case, so that callers can return its result directly.
bool ObjectTreeReader::Fail(std::string object, std::string field, std::string message) {
    if (!error_.empty()) return false;
    error_.file = file_;
    error_.object = std::move(object);
    error_.field = std::move(field);
    error_.message = std::move(message);
    return false;
}

// Paths start at this object even when a parent is given, because references in the file are
// written from its top objects. A null result means that error() is set.
SceneObject* ObjectTreeReader::ReadObject(const Json& node, SceneObject* parent, SceneObject* existing) {
    try {
        // current_ is needed because an exception does not say which object was being read.
        return Read(node, parent, "", existing);
    } catch (const std::exception& e) {
        // A component's own code (a setter, a check) that threw on a value it did not expect.
        Fail(current_, "", "cannot read the object: " + ExceptionMessage(e));
        return nullptr;
    }
}

SceneObject* ObjectTreeReader::Read(const Json& node, SceneObject* parent, const std::string& parentPath,
                                    SceneObject* existing) {
    // Files are outside input: a tree nested absurdly deep is refused rather than read recursively.
    struct Depth {
        int& d;
        // Counts nesting and not objects: the destructor takes the level back on every return or
        // throw, so siblings do not add up.
        explicit Depth(int& v) : d(++v) {}
        ~Depth() { --d; }
    } depth(depth_);
    // A top object has depth 1, so level 256 is still read and level 257 is refused.
    if (depth_ > kMaxDepth) {
        Fail(parentPath, "children", "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    if (!node.is_object()) {
        Fail(parentPath, "", "expected an object, got " + DescribeJson(node));
        return nullptr;
    }
    auto nameIt = node.find("name");
    if (nameIt == node.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        Fail(parentPath, "name", "every object needs a non-empty \"name\" string");
        return nullptr;
    }
    const std::string name = nameIt->get<std::string>();
    // The slash separates names in references; an object called "A/B" could not be told from B
    // under A.
    if (name.find('/') != std::string::npos) {
        Fail(parentPath, "name", "object names cannot contain '/': '" + name + "'");
        return nullptr;
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    current_ = path;
    // Runs before the object is created, so a misspelt key is reported without leaving a
    // half-filled object behind for it.
    for (auto it = node.begin(); it != node.end(); ++it) {
        static const char* known[] = {"name",      "tag",        "layer",   "active",
                                      "transform", "components", "children"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            Fail(path, it.key(),
                 "unknown object key (expected one of name, tag, layer, active, transform, "
                 "components, children)");
            return nullptr;
        }
    }

    // With an existing object the create callback is not used and the parent plays no part; the
    // object only takes the name from the file.
    SceneObject& o = existing ? *existing : create_(name, parent);
    if (existing) o.setName(name);
    // emplace keeps the first entry, so when two siblings share a name, a reference to their path
    // means the earlier one.
    byPath_.emplace(path, &o);

    // Object settings through the registry, as the engine names them.
    JsonReader values(ContentReaderOptions(library_, nullptr));
    if (auto it = node.find("tag"); it != node.end()) {
        // Fail gives a bool, so the comma drops it and the function returns a null pointer.
        if (!it->is_string())
            return Fail(path, "tag", "expected a string, got " + DescribeJson(*it)), nullptr;
        o.setTag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // The range is checked on 64 bits before narrowing: 4294967305 cut to 32 bits would
        // otherwise pass as layer 9. A value such as 9.0 is refused too, as it is not an integer
        // in JSON.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            return Fail(path, "layer", "expected a layer number 0-31, got " + it->dump()), nullptr;
        o.setLayer(it->get<int>());
    }
    if (auto it = node.find("transform"); it != node.end()) {
        if (!values.ReadMembers({&o.transform(), TypeOf<Transform>()}, *it)) {
            std::string field = "transform";
            // The member is empty when the value as a whole is wrong, for example a number in
            // place of the transform object.
            if (!values.errorMember().empty()) field += "." + values.errorMember();
            return Fail(path, field, values.error()), nullptr;
        }
        KeepWarnings(values, path, "transform");
    }
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array())
            return Fail(path, "components", "expected an array, got " + DescribeJson(*it)), nullptr;
        // Components are added in file order, and before the children.
        for (size_t i = 0; i < it->size(); ++i)
            if (!ReadComponent(o, path, (*it)[i], i)) return nullptr;
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array())
            return Fail(path, "children", "expected an array, got " + DescribeJson(*it)), nullptr;
        // Only a top object can fill an existing one; children are created anew under this object.
        for (const Json& child : *it)
            if (!Read(child, &o, path, nullptr)) return nullptr;
    }
    // Last, so that the object's components were added to an active object as written.
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean())
            return Fail(path, "active", "expected a boolean, got " + DescribeJson(*it)), nullptr;
        o.SetActive(it->get<bool>());
    }
    return &o;
}

// Checks the entry and its type before adding anything to the object, then fills the new
// component. Problems found before the type is known to be usable are mostly placed by index, such
// as "components[2]"; later ones by type and member, such as "HealthController.MaxHP".
bool ObjectTreeReader::ReadComponent(SceneObject& o, const std::string& path, const Json& entry,
                                     size_t index) {
    const std::string where = "components[" + std::to_string(index) + "]";
    if (!entry.is_object()) return Fail(path, where, "expected an object, got " + DescribeJson(entry));
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string())
        return Fail(path, where, "a component needs a \"type\" string");
    const std::string typeName = typeIt->get<std::string>();
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            return Fail(path, typeName + "." + it.key(), "unknown component key (expected type, fields)");
    const TypeDesc* type = TypeRegistry::Global().Find(typeName);
    if (!type) return Fail(path, where, "unknown type '" + typeName + "'");
    if (!type->isComponent()) return Fail(path, where, "'" + typeName + "' is not a component type");
    // An abstract type is registered, and can serve as the type of a reference field, but has no
    // function to add it.
    if (!type->ops().addTo) return Fail(path, where, "'" + typeName + "' cannot be created (abstract)");
    Component* c = type->ops().addTo(o);
    auto fieldsIt = entry.find("fields");
    if (fieldsIt == entry.end()) return true;

    // Checks only the shape of a reference and queues it, since its target may come later in the
    // file. The field's address is stored for the second pass.
    JsonReader reader(ContentReaderOptions(
        library_, [this, &path, &typeName](JsonReader& r, const Json& j, const TypeDesc& t, void* handle) {
            if (!j.is_object() || !j.contains("object") || !j["object"].is_string() ||
                j.size() != (j.contains("component") ? 2u : 1u) ||
                (j.contains("component") && !j["component"].is_string())) {
                r.Fail(
                    "expected a reference {\"object\": \"path\"[, \"component\": \"Type\"]} or null, got " +
                    DescribeJson(j));
                return false;
            }
            if (t.kind() == TypeKind::ObjectRef && j.contains("component")) {
                r.Fail("a scene object reference names no component");
                return false;
            }
            fixups_.push_back({path, typeName + "." + r.memberPath(), j, &t, handle});
            return true;
        }));
    // Replaces the immediate check set by ContentReaderOptions: the list that holds the name may
    // come from an asset that a later component loads.
    reader.options().name = [this, &path, &typeName](JsonReader& r, const std::string& kind,
                                                     const std::string& value, bool warnOnly) {
        nameChecks_.push_back({path, typeName + "." + r.memberPath(), kind, value, warnOnly});
    };
    void* p = type->ops().fromComponent(c);
    bool read = false;
    // Caught here and not left to ReadObject, so that the error can also carry the component's
    // type. An exception leaves read false and is then reported like any bad value.
    try {
        read = reader.ReadMembers({p, type}, *fieldsIt);
    } catch (const std::exception& e) {
        reader.Fail("cannot read the value: " + ExceptionMessage(e));
    }
    if (!read) {
        std::string field = typeName;
        if (!reader.errorMember().empty()) field += "." + reader.errorMember();
        return Fail(path, field, reader.error());
    }
    KeepWarnings(reader, path, typeName);
    return true;
}

// Does nothing after a failed first pass, as the path table may be incomplete. It stops at the
// first reference that fails, and by then earlier ones have already been set.
bool ObjectTreeReader::ResolveReferences() {
    if (!error_.empty()) return false;
    const TypeRegistry& reg = TypeRegistry::Global();
    for (const Fixup& f : fixups_) {
        // The key is certain to be there, because the shape was checked when the reference was
        // queued.
        const std::string target = f.ref["object"].get<std::string>();
        auto it = byPath_.find(target);
        if (it == byPath_.end()) return Fail(f.object, f.field, "no object '" + target + "' in this file");
        SceneObject& o = *it->second;
        HandleTarget* value = &o;
        if (f.type->kind() == TypeKind::ComponentRef) {
            const TypeDesc* wanted = f.type->element();
            if (f.ref.contains("component")) {
                const std::string name = f.ref["component"].get<std::string>();
                const TypeDesc* named = reg.Find(name);
                if (!named) return Fail(f.object, f.field, "unknown type '" + name + "'");
                // A named type has to be the field's type or derived from it, and then narrows the
                // search: a Collider field may ask for one particular kind of collider.
                if (!named->IsA(wanted))
                    return Fail(f.object, f.field, "'" + name + "' is not a " + wanted->name());
                wanted = named;
            }
            Instance c = reg.FindComponent(o, *wanted);
            if (!c) return Fail(f.object, f.field, "object '" + target + "' has no " + wanted->name());
            // The conversion comes from the type of the component found, which may be more derived
            // than the wanted one, because c.ptr belongs to that type.
            value = c.type->ops().toHandleTarget(c.ptr);
        }
        if (!f.type->ops().handleSet(f.handle, value))
            return Fail(f.object, f.field, "object '" + target + "' does not fit a " + f.type->name());
    }
    // Names last: the lists come from assets, and every asset of the file is loaded by now. A kind
    // no record offered anywhere is not checked (a file read on its own, without its catalogue).
    for (const NameCheck& n : nameChecks_) {
        // The same rule as for data assets, applied only now that the lists are complete.
        if (!library_.HasNames(n.kind) || library_.KnowsName(n.kind, n.value)) continue;
        const std::string why = "names no " + n.kind + " '" + n.value + "'";
        // A strict name ends the pass with an error; a WarnOnly one is noted and the loop goes on,
        // so several warnings can come from one file.
        if (!n.warnOnly) return Fail(n.object, n.field, why);
        warnings_.push_back({file_, 0, n.object, n.field, why});
    }
    return true;
}

}  // namespace eng
