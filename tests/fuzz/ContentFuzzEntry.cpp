/*
 * Parses the bytes as JSON, picks a reader by the root's "kind" string and passes the value to a
 * fresh asset library under a made-up file name. The entry holds when the file is accepted or when
 * the refusal carries a message, from the JSON parser or from the library.
 */
#include <string>
#include <string_view>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"
#include "engine/scene/Engine.h"
#include "game/GameTypes.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {

namespace {
// Null when no registered type with a JSON reader has this kind, which sends the input on to the
// last branch of ContentFile.
const eng::TypeDesc* KindAssetType(const std::string& kind) {
    for (const eng::TypeDesc* t : eng::TypeRegistry::Global().types())
        if (t->jsonAssetReader() && t->assetKind() == kind) return t;
    return nullptr;
}
}  // namespace

bool ContentFile(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so types are registered on the first input only,
    // before any lookup in the registry.
    static const bool registered = (RegisterGameTypes(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Json j;
    eng::JsonTextError bad;
    if (!eng::ParseJsonText(text, j, bad)) return !bad.message.empty();

    const std::string name = "fuzz/input.json";
    eng::AssetLibrary library;
    const std::string kind = j.is_object() && j.contains("kind") && j["kind"].is_string()
                                 ? j["kind"].get<std::string>()
                                 : std::string();
    bool ok = false;
    if (kind == "scene") {
        eng::Log::Sink quiet = eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
        eng::Engine engine;
        ok = eng::RegisterSceneJson(engine, library, j, name);
        eng::Log::SetSink(std::move(quiet));
    } else if (kind == "template") {
        ok = library.ReadTemplate(j, name) != nullptr;
    } else if (kind == "asset") {
        const eng::TypeDesc* type = j.contains("type") && j["type"].is_string()
                                        ? eng::TypeRegistry::Global().Find(j["type"].get<std::string>())
                                        : nullptr;
        // A missing, non-string or unknown type falls back to SceneObject's descriptor, so the
        // reader still gets the input and no null is dereferenced.
        ok = library.ReadAsset(j, type ? *type : *eng::TypeOf<eng::SceneObject>(), name) != nullptr;
    } else if (const eng::TypeDesc* type = KindAssetType(kind)) {
        ok = library.ReadKindAsset(j, *type, name) != nullptr;
    } else {
        ok = library.ReadTemplate(j, name) != nullptr;  // refused: no such kind
    }
    // A refused file always says why.
    return ok || !library.lastError().message.empty();
}

}  // namespace fuzz
