// Content loaded from JSON files under the content folder: data assets, object templates and the
// files scenes are built from, each loaded once and shared by reference.
//
// Files (names under `content/`, "/"-separated; absolute paths and paths that leave the folder are
// refused):
//   data asset  {"kind": "asset", "type": "TableExp", "fields": {"percentForCoins": 50, ...}}
//   template    {"kind": "template", "root": <object>}
//   scene       {"kind": "scene", "name": "DemoScene", "objects": [<object>, ...]}
//   <object>    {"name": "Enemy", "tag": "Enemy", "layer": 9, "active": true,
//                "transform": {"localPosition": [0, 1, 0], "localRotation": [0, 0, 0, 1]},
//                "components": [{"type": "HealthController", "fields": {"MaxHP": 100}}],
//                "children": [<object>, ...]}
//   own kinds   {"kind": "mesh" | "material" | "sprite" | "sound" | "animatorController" |
//                "animationClip", ...} for types with a JSON reader (TypeInfo::JsonAsset), and other
//                files (PNG textures, WAV sounds) for types with a file loader; see content/README.md
// Field values follow JsonIO.h. References: {"object": "Enemy/Gun/Muzzle"} (a path of names from
// a top object of the same file), {"object": "Enemy/Gun", "component": "Collider"} (the first
// component of that type, or of the field's type when "component" is left out), and
// {"asset": "templates/Bullet.json"} for templates, data assets, sprites and sound clips. Callback
// lists: [{"object": "Box", "component": "Receiver", "method": "Push", "args": [2.5]}, ...].
//
// Loading is strict: malformed JSON, an unknown type, key, field, enumeration name or reference, or a
// value of the wrong kind, a value outside its member's rule (FieldRule.h), a duplicate key, values
// nested too deep, or a number out of range refuses the whole file with one ContentError; nothing of
// it is kept. A broken rule marked WarnOnly keeps the file and adds a warning (TakeWarnings), once
// per file. Whatever a reader throws becomes the file's error too. Loading the same path again gives
// the same shared object; Reload reads the loaded files again into those same objects (the one
// change of content while a program runs, between frames). Loading writes nothing to the log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/reflect/JsonIO.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

class AssetLibrary {
public:
    explicit AssetLibrary(std::filesystem::path contentRoot = DefaultRoot());
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // The program's content folder (ContentFolder.h: --content, the installed one, the source tree's).
    static std::filesystem::path DefaultRoot();
    const std::filesystem::path& root() const { return root_; }

    // A data asset (or an asset of a type with its own loader) by path; null on failure, with the
    // reason in lastError().
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadAsset(path, *TypeOf<T>()));
    }
    std::shared_ptr<const void> LoadAsset(std::string_view path, const TypeDesc& type);
    TemplateRef LoadTemplate(std::string_view path);

    // From JSON already in memory (not cached); `name` stands for the file in messages.
    TemplateRef ReadTemplate(const Json& file, const std::string& name);
    std::shared_ptr<const void> ReadAsset(const Json& file, const TypeDesc& type, const std::string& name);
    // An asset of a type with a JSON file kind of its own ({"kind": "mesh", ...}, TypeInfo::JsonAsset).
    std::shared_ptr<const void> ReadKindAsset(const Json& file, const TypeDesc& type,
                                              const std::string& name);

    // The file's JSON; false on failure (missing file, bad path, malformed JSON) with lastError().
    bool ReadJson(std::string_view path, Json& out);

    // Reads every data asset and template loaded so far again from its file and, when every one of
    // them reads, gives the new contents to the objects already handed out (a template its new tree,
    // a data asset its new field values), so whoever holds them sees the edit from now on; objects
    // made from a template before keep what they are. The first file that does not read refuses the
    // whole reload (lastError(): file, object, field) and nothing changes. Assets of other kinds
    // (meshes, sounds, images) and data assets whose type cannot be copied stay as they were;
    // `reloaded` counts the files that took new contents. Increments ReloadCount on success.
    bool Reload(int* reloaded = nullptr);
    // Successful reloads of any library of the process, so users of derived data know to rebuild.
    static int ReloadCount() { return reloadCount_; }

    const ContentError& lastError() const { return error_; }
    // The content path an asset or template was loaded from; "" for ones built in code.
    std::string PathOf(const void* asset) const;

    // Used by the readers: records the failure and returns false.
    bool Fail(ContentError error);
    // Used by the readers: records a warning (a broken WarnOnly rule).
    void Warn(ContentError warning) { warnings_.push_back(std::move(warning)); }
    // The warnings recorded since the last call, oldest first.
    std::vector<ContentError> TakeWarnings() { return std::exchange(warnings_, {}); }

    // Names offered by the records read so far (TypeInfo::NameList), by kind.
    void AddNames(const std::string& kind, const std::vector<std::string>& names);
    // Whether a list of `kind` was read at all, and whether one holds `name`.
    bool HasNames(const std::string& kind) const { return names_.count(kind) != 0; }
    bool KnowsName(const std::string& kind, const std::string& name) const;

private:
    struct Entry {
        std::shared_ptr<const void> ptr;
        const TypeDesc* type;  // null for templates
    };
    bool Normalize(std::string_view path, std::string& out);
    std::shared_ptr<const void> LoadCached(std::string_view path, const TypeDesc* type);
    // Reads one file that is not cached yet; `loadedType` becomes the type it was read as.
    std::shared_ptr<const void> LoadFile(const std::string& rel, const TypeDesc* type,
                                         const TypeDesc*& loadedType);
    std::shared_ptr<const void> AsType(const std::string& rel, const Entry& e, const TypeDesc* type);

    static inline int reloadCount_ = 0;
    std::filesystem::path root_;
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<const void*, std::string> paths_;
    std::unordered_set<std::string> loading_;  // files being loaded, to refuse reference cycles
    ContentError error_;
    std::vector<ContentError> warnings_;
    std::unordered_map<std::string, std::unordered_set<std::string>> names_;
};

}  // namespace eng
