/*
 * Walks object trees and data assets through the type registry and builds their JSON. For a tree,
 * TreeWriter first indexes every object under its path and then writes the objects recursively,
 * looking references up in that index, so all indexing has to be done before the first object is
 * written. Strict writing and the dump share this walk; one flag decides whether an unnameable
 * value stops it or becomes a marker. A failure travels up as nullopt while its details wait in
 * the TreeWriter, or in the JsonWriter for a lone asset.
 */
#include "engine/assets/ContentWriter.h"

#include <unordered_map>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace eng::ContentWriter {

namespace {

// Collects names from the object up to its top ancestor and joins them backwards: Muzzle, Gun,
// Enemy becomes "Enemy/Gun/Muzzle". It follows the live parents instead of the index, so it also
// works for objects outside the written tree.
std::string GlobalPath(const SceneObject& o) {
    std::vector<const std::string*> names{&o.name()};
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        names.push_back(&t->object().name());
    std::string p;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!p.empty()) p += '/';
        p += **it;
    }
    return p;
}

// Holds the path index and the first failure for one writing job. The index is keyed by object
// address, so the objects have to stay alive and in place until the job is done.
class TreeWriter {
public:
    TreeWriter(const AssetLibrary* library, bool dump) : library_(library), dump_(dump) {}

    // Visits the whole subtree before anything is written, so that a reference may point to an
    // object that comes later. An empty parent path marks a top object, whose path is just its
    // name.
    void Index(const SceneObject& o, const std::string& parentPath) {
        std::string path = parentPath.empty() ? o.name() : parentPath + "/" + o.name();
        paths_.emplace(&o, path);
        for (const Transform* c : o.transform().children()) Index(c->object(), path);
    }

    // Expects the object to be indexed; at() throws otherwise. Tag, layer and active state are
    // written only when they differ from empty, 0 and true.
    std::optional<Json> Object(const SceneObject& o) {
        const std::string& path = paths_.at(&o);
        Json j = Json::object();
        j["name"] = o.name();
        if (!o.tag().empty()) j["tag"] = o.tag();
        if (o.layer() != 0) j["layer"] = o.layer();
        if (!o.activeSelf()) j["active"] = false;
        // Needs no hooks, as a transform is written as plain vectors and a quaternion.
        JsonWriter values({});
        const Transform& t = o.transform();
        Json tr = Json::object();
        tr["localPosition"] = values.Write(*TypeOf<Vec3>(), &t.localPosition());
        tr["localRotation"] = values.Write(*TypeOf<Quat>(), &t.localRotation());
        tr["localScale"] = values.Write(*TypeOf<Vec3>(), &t.localScale());
        j["transform"] = tr;

        Json comps = Json::array();
        for (const auto& c : o.components()) {
            const TypeDesc* type = TypeRegistry::Global().TypeOfTarget(*c);
            if (!type) {
                if (!dump_) return Fail(path, "", "a component of an unregistered type cannot be written");
                comps.push_back(Json{{"type", detail::DefaultTypeName(typeid(*c))}});
                continue;
            }
            JsonWriter w(Options());
            // The pointer is converted to the component's registered type first, because the field
            // descriptions belong to that type and not to the Component base.
            Json fields = w.WriteFields({type->ops().fromComponent(c.get()), type});
            if (w.failed()) return Fail(path, type->name() + "." + w.errorMember(), w.error());
            Json entry = Json::object();
            entry["type"] = type->name();
            // An entry without "fields" still reads back: the reader adds the component and leaves
            // its values as created.
            if (!fields.empty()) entry["fields"] = std::move(fields);
            comps.push_back(std::move(entry));
        }
        if (!comps.empty()) j["components"] = std::move(comps);

        Json kids = Json::array();
        for (const Transform* c : o.transform().children()) {
            std::optional<Json> k = Object(c->object());
            // The child's failure is passed on untouched, so the error names the object where it
            // happened and not its ancestors.
            if (!k) return std::nullopt;
            kids.push_back(std::move(*k));
        }
        if (!kids.empty()) j["children"] = std::move(kids);
        return j;
    }

    JsonWriter::Options Options() {
        JsonWriter::Options o;
        // Finds the object behind a handle, which may be the object itself, its transform or
        // another component. A transform is written as its object alone; for other components the
        // type name is added, so that reading can pick the right one. The hook captures this
        // writer, so the options must not outlive it.
        o.reference = [this](JsonWriter& w, const TypeDesc&, HandleTarget& target) -> std::optional<Json> {
            const SceneObject* object = dynamic_cast<SceneObject*>(&target);
            const Component* component = nullptr;
            if (!object) {
                if (auto* t = dynamic_cast<Transform*>(&target))
                    object = &t->object();
                else if ((component = dynamic_cast<Component*>(&target)))
                    object = &component->object();
            }
            if (!object) return std::nullopt;
            auto it = paths_.find(object);
            if (it == paths_.end()) {
                // The marker carries the full path from the scene's top, since the index has none
                // for this object.
                if (dump_) return Json{{"external", GlobalPath(*object)}};
                w.Fail("refers to '" + GlobalPath(*object) + "', which is outside what is being written");
                return std::nullopt;
            }
            Json ref = Json::object();
            ref["object"] = it->second;
            if (component) {
                const TypeDesc* type = TypeRegistry::Global().TypeOfTarget(*component);
                if (type) ref["component"] = type->name();
            }
            return ref;
        };
        o.asset = AssetHook(library_, dump_);
        return o;
    }

    // Static because WriteAsset needs the same rule without a tree. An asset is named by the path
    // the library loaded it from; with no library, or an asset built in code, the path is empty
    // and the asset counts as unnameable.
    static std::function<std::optional<Json>(JsonWriter&, const TypeDesc&,
                                             const std::shared_ptr<const void>&)>
    AssetHook(const AssetLibrary* library, bool dump) {
        return [library, dump](JsonWriter& w, const TypeDesc& type,
                               const std::shared_ptr<const void>& asset) -> std::optional<Json> {
            std::string path = library ? library->PathOf(asset.get()) : "";
            if (!path.empty()) return Json{{"asset", path}};
            if (dump) return Json{{"unsaved", type.element()->name()}};
            w.Fail("refers to a " + type.element()->name() + " that was not loaded from a content file");
            return std::nullopt;
        };
    }

    std::optional<Json> Fail(const std::string& object, const std::string& field,
                             const std::string& message) {
        error.object = object;
        error.field = field;
        error.message = message;
        return std::nullopt;
    }

    ContentError error;

private:
    const AssetLibrary* library_;
    bool dump_;
    std::unordered_map<const SceneObject*, std::string> paths_;
};

}  // namespace

std::optional<Json> WriteTemplate(const ObjectTemplate& tmpl, const AssetLibrary& library,
                                  ContentError* error) {
    TreeWriter w(&library, false);
    w.Index(tmpl.root(), "");
    std::optional<Json> root = w.Object(tmpl.root());
    if (!root) {
        if (error) {
            *error = w.error;
            // The tree writer knows only places inside the tree, so the file is filled in here.
            error->file = library.PathOf(&tmpl);
        }
        return std::nullopt;
    }
    Json j = Json::object();
    j["kind"] = "template";
    j["root"] = std::move(*root);
    return j;
}

std::optional<Json> WriteAsset(Instance asset, const AssetLibrary& library, ContentError* error) {
    JsonWriter::Options o;
    // Only assets get a hook: there is no object tree here whose paths a scene reference could
    // use.
    o.asset = TreeWriter::AssetHook(&library, false);
    JsonWriter w(std::move(o));
    Json fields = w.WriteFields(asset);
    if (w.failed()) {
        if (error)
            *error = {library.PathOf(asset.ptr), 0, "", asset.type->name() + "." + w.errorMember(),
                      w.error()};
        return std::nullopt;
    }
    Json j = Json::object();
    j["kind"] = "asset";
    j["type"] = asset.type->name();
    j["fields"] = std::move(fields);
    return j;
}

Json DumpScene(const Scene& scene, const AssetLibrary* library) {
    TreeWriter w(library, true);
    std::vector<SceneObject*> roots = scene.rootObjects();
    // Every root is indexed before any is written; otherwise a reference from the first root to
    // the second would come out as external.
    for (const SceneObject* r : roots) w.Index(*r, "");
    Json objects = Json::array();
    // A root that fails to write leaves null in its place, so the other roots keep their
    // positions.
    for (const SceneObject* r : roots) objects.push_back(w.Object(*r).value_or(Json(nullptr)));
    Json j = Json::object();
    j["kind"] = "scene";
    j["name"] = scene.name();
    j["objects"] = std::move(objects);
    return j;
}

std::string DumpSceneText(const Scene& scene, const AssetLibrary* library) {
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default handler would throw and lose the dump.
    return DumpScene(scene, library).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace eng::ContentWriter
