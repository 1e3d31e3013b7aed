/*
 * Checks a scene's JSON and registers with the engine a function that builds it. Data runs from
 * RegisterSceneFile through RegisterSceneJson into BuildObjects, which runs once at registration
 * on throwaway prototypes and again on real objects when the scene loads. Both runs share one code
 * path and differ only in the create callback and in whether warnings are kept. A check that fails
 * returns before RegisterScene, with the reason left in the library.
 */
#include "engine/assets/SceneFile.h"

#include <memory>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ObjectTreeReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace eng {

namespace {
// Warnings are kept from the check only: the scene is built again each time it loads.
bool BuildObjects(AssetLibrary& library, const std::string& file, const Json& objects,
                  const ObjectTreeReader::CreateFn& create, bool keepWarnings) {
    ObjectTreeReader reader(library, file, create);
    for (const Json& node : objects)
        if (!reader.ReadObject(node, nullptr)) return library.Fail(reader.error());
    // References wait until the whole list has been read, when the objects they may name have been
    // created.
    if (!reader.ResolveReferences()) return library.Fail(reader.error());
    if (keepWarnings)
        for (const ContentError& w : reader.warnings()) library.Warn(w);
    return true;
}
}  // namespace

bool RegisterSceneFile(Engine& engine, AssetLibrary& library, std::string_view path, std::string* sceneName) {
    Json j;
    if (!library.ReadJson(path, j)) return false;
    return RegisterSceneJson(engine, library, j, std::string(path), sceneName);
}

bool RegisterSceneJson(Engine& engine, AssetLibrary& library, const Json& scene, const std::string& file,
                       std::string* sceneName) {
    // The registered function outlives this call, so it holds a shared, read-only copy instead of
    // the caller's Json.
    auto j = std::make_shared<const Json>(scene);
    if (!j->is_object())
        return library.Fail({file, 0, "", "", "a content file is a JSON object, got " + DescribeJson(*j)});
    for (auto it = j->begin(); it != j->end(); ++it)
        if (it.key() != "kind" && it.key() != "name" && it.key() != "objects")
            return library.Fail({file, 0, "", it.key(), "unknown key in a scene file"});
    if (!j->contains("kind") || (*j)["kind"] != "scene")
        return library.Fail({file, 0, "", "kind", "expected \"kind\": \"scene\""});
    // The order of the tests matters: contains() comes before the lookup and is_string() before
    // get().
    if (!j->contains("name") || !(*j)["name"].is_string() || (*j)["name"].get<std::string>().empty())
        return library.Fail({file, 0, "", "name", "a scene needs a non-empty \"name\" string"});
    if (!j->contains("objects") || !(*j)["objects"].is_array())
        return library.Fail({file, 0, "", "objects", "expected an array of objects"});

    // The check: build it once as prototypes, which run no component code.
    {
        ObjectTemplate check("SceneCheck");
        bool ok = BuildObjects(
            library, file, (*j)["objects"],
            [&check](const std::string& n, SceneObject* parent) -> SceneObject& {
                return check.CreateObject(n, parent);
            },
            /*keepWarnings=*/true);
        // BuildObjects has already passed the reason to library.Fail.
        if (!ok) return false;
    }

    const std::string name = (*j)["name"].get<std::string>();
    AssetLibrary* lib = &library;
    engine.RegisterScene(name, [j, file, lib](Scene&) {
        // The objects go into whichever engine is current at load time; the `engine` argument is
        // used only to register.
        Engine& e = Engine::Current();
        bool ok = BuildObjects(
            *lib, file, (*j)["objects"],
            [&e](const std::string& n, SceneObject* parent) -> SceneObject& {
                return e.CreateObject(n, parent ? &parent->transform() : nullptr);
            },
            /*keepWarnings=*/false);
        // Checked at registration; only a changed asset on disk could fail here.
        if (!ok) Log::Error(lib->lastError().ToString());
    });
    if (sceneName) *sceneName = name;
    return true;
}

}  // namespace eng
