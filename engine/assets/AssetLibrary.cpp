/*
 * Loads content files by relative path and keeps each result, so later requests for the same file
 * share one object. LoadAsset and LoadTemplate both go through LoadCached, which normalizes the
 * path, looks in the cache, refuses files that refer back to themselves and has LoadFile pick the
 * reader that suits the type and extension. Asset types are described by a TypeDesc; a null one
 * stands for an object template throughout. A failure leaves its description in the library's
 * error and comes back as null or false. Reload reads cached JSON files again and replaces the
 * contents of the existing objects, so pointers already handed out stay valid.
 */
#include "engine/assets/AssetLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/ObjectTreeReader.h"
#include "engine/platform/ContentFolder.h"
#include "engine/reflect/JsonText.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace fs = std::filesystem;

AssetLibrary::AssetLibrary(fs::path contentRoot) : root_(std::move(contentRoot)) {}

fs::path AssetLibrary::DefaultRoot() {
    return ContentFolder::Get();
}

// Returns false in every case so that a check can fail and return in one statement; functions
// returning pointers append ", nullptr" to it. Only the latest error is kept, so a file that fails
// because of one it refers to can replace the inner error with its own.
bool AssetLibrary::Fail(ContentError error) {
    error_ = std::move(error);
    return false;
}

// Names add up over calls for the same kind, and duplicates collapse in the set.
void AssetLibrary::AddNames(const std::string& kind, const std::vector<std::string>& names) {
    std::unordered_set<std::string>& known = names_[kind];
    known.insert(names.begin(), names.end());
}

bool AssetLibrary::KnowsName(const std::string& kind, const std::string& name) const {
    auto it = names_.find(kind);
    return it != names_.end() && it->second.count(name) != 0;
}

// Works on the text alone, without touching the disk. "a/../b.json" and "./b.json" both become
// "b.json", so they share one cache entry. After normalizing, a ".." that still climbs out can
// only stand at the front, which is why testing the first component is enough; the test for an
// empty path has to come before that component is read.
bool AssetLibrary::Normalize(std::string_view path, std::string& out) {
    fs::path p = fs::path(std::string(path)).lexically_normal();
    if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory() || p.empty() ||
        *p.begin() == "..")
        return Fail(
            {std::string(path), 0, "", "", "asset paths are relative paths inside the content folder"});
    out = p.generic_string();
    return true;
}

bool AssetLibrary::ReadJson(std::string_view path, Json& out) {
    std::string rel;
    if (!Normalize(path, rel)) return false;
    // Binary mode keeps the bytes as they are in the file, with no line-ending translation before
    // parsing.
    std::ifstream in(root_ / rel, std::ios::binary);
    if (!in) return Fail({rel, 0, "", "", "no such file in the content folder"});
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    JsonTextError bad;
    if (!ParseJsonText(text, out, bad)) return Fail({rel, bad.line, "", bad.member, bad.message});
    return true;
}

// Looks up by address, so it knows the objects this library handed out, including the base-class
// views AsType registers. Any other address gives an empty string.
std::string AssetLibrary::PathOf(const void* asset) const {
    auto it = paths_.find(asset);
    return it == paths_.end() ? std::string() : it->second;
}

namespace {
// Accepts exactly "kind" plus the listed keys, all of them required.
bool CheckKeys(AssetLibrary& lib, const std::string& name, const Json& j,
               std::initializer_list<const char*> keys, const char* kind) {
    if (!j.is_object())
        return lib.Fail({name, 0, "", "", "a content file is a JSON object, got " + DescribeJson(j)});
    auto kindIt = j.find("kind");
    if (kindIt == j.end() || !kindIt->is_string())
        return lib.Fail({name, 0, "", "kind", "missing \"kind\" (asset, template or scene)"});
    if (kindIt->get<std::string>() != kind)
        return lib.Fail(
            {name, 0, "", "kind",
             "expected a " + std::string(kind) + " file, got \"" + kindIt->get<std::string>() + "\""});
    // Unknown keys are looked for before missing ones, so a misspelt "feilds" is reported under
    // the name the author typed and not as a missing "fields".
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = it.key() == "kind";
        for (const char* k : keys) ok = ok || it.key() == k;
        if (!ok) return lib.Fail({name, 0, "", it.key(), "unknown key in a " + std::string(kind) + " file"});
    }
    for (const char* k : keys)
        if (!j.contains(k)) return lib.Fail({name, 0, "", k, "missing \"" + std::string(k) + "\""});
    return true;
}
}  // namespace

TemplateRef AssetLibrary::ReadTemplate(const Json& file, const std::string& name) {
    if (!CheckKeys(*this, name, file, {"root"}, "template")) return nullptr;
    const Json& root = file["root"];
    // The template needs its name when it is constructed, before the tree is read, so the name is
    // fetched ahead here. A root that is not an object or has no string name gets "Template" and
    // is left to the reader to judge.
    const bool named = root.is_object() && root.contains("name") && root["name"].is_string();
    auto tmpl = std::make_shared<ObjectTemplate>(named ? root["name"].get<std::string>() : "Template");
    // The reader creates objects through this callback, so they belong to the new template and go
    // away with it if reading fails.
    ObjectTreeReader reader(*this, name, [&tmpl](const std::string& n, SceneObject* parent) -> SceneObject& {
        return tmpl->CreateObject(n, parent);
    });
    // References are resolved only after the whole tree has been read, because one may point at an
    // object that comes later in the file.
    if (!reader.ReadObject(root, nullptr, &tmpl->root()) || !reader.ResolveReferences()) {
        Fail(reader.error());
        return nullptr;
    }
    for (const ContentError& w : reader.warnings()) Warn(w);
    return tmpl;
}

std::shared_ptr<const void> AssetLibrary::ReadAsset(const Json& file, const TypeDesc& type,
                                                    const std::string& name) {
    if (!CheckKeys(*this, name, file, {"type", "fields"}, "asset")) return nullptr;
    if (!file["type"].is_string()) return Fail({name, 0, "", "type", "expected a type name string"}), nullptr;
    const std::string typeName = file["type"].get<std::string>();
    const TypeDesc* actual = TypeRegistry::Global().Find(typeName);
    if (!actual) return Fail({name, 0, "", "type", "unknown type '" + typeName + "'"}), nullptr;
    // The file may name a type derived from the requested one, and it is then created as that
    // derived type.
    if (!actual->IsA(&type))
        return Fail({name, 0, "", "type", "'" + typeName + "' is not a " + type.name()}), nullptr;
    if (actual->kind() != TypeKind::Record || !actual->ops().create)
        return Fail({name, 0, "", "type", "'" + typeName + "' is not a data asset type"}), nullptr;
    void* raw = actual->CreateValue();
    // Ownership is taken before any field is read, so a value that is only partly filled when
    // reading fails is still destroyed, and through the type that created it.
    std::shared_ptr<void> asset(raw, [actual](void* p) { actual->DestroyValue(p); });
    JsonReader reader(ContentReaderOptions(*this, nullptr));
    bool read = false;
    try {
        read = reader.ReadMembers({raw, actual}, file["fields"]);
    } catch (const std::exception& e) {
        // An exception becomes an ordinary reader failure, so the code below reports it with the
        // member being read.
        reader.Fail("cannot read the value: " + ExceptionMessage(e));
    }
    if (!read) {
        // The error names the type and member together, such as "Lamp.color" for member "color" of
        // a type "Lamp".
        std::string field = typeName;
        if (!reader.errorMember().empty()) field += "." + reader.errorMember();
        return Fail({name, 0, "", field, reader.error()}), nullptr;
    }
    for (const JsonReader::Warning& w : reader.warnings())
        Warn({name, 0, "", w.member.empty() ? typeName : typeName + "." + w.member, w.message});
    // The caller sees it as `type`: point at that part of the object.
    return std::shared_ptr<const void>(asset, actual->Upcast(raw, &type));
}

// Only the "kind" is checked here; the whole file then goes to the type's own reader, which
// decides about the other keys.
std::shared_ptr<const void> AssetLibrary::ReadKindAsset(const Json& file, const TypeDesc& type,
                                                        const std::string& name) {
    if (!file.is_object())
        return Fail({name, 0, "", "", "a content file is a JSON object, got " + DescribeJson(file)}), nullptr;
    auto kindIt = file.find("kind");
    if (kindIt == file.end() || !kindIt->is_string())
        return Fail({name, 0, "", "kind", "missing \"kind\" (" + type.assetKind() + ")"}), nullptr;
    if (kindIt->get<std::string>() != type.assetKind())
        return Fail({name, 0, "", "kind",
                     "expected a " + type.assetKind() + " file, got \"" + kindIt->get<std::string>() + "\""}),
               nullptr;
    JsonReader reader(ContentReaderOptions(*this, nullptr));
    std::shared_ptr<const void> asset;
    try {
        asset = type.jsonAssetReader()(reader, file);
    } catch (const std::exception& e) {
        // A reader that met a value of an unexpected kind: named at the member it was reading.
        reader.Fail("cannot read the value: " + ExceptionMessage(e));
        asset = nullptr;
    }
    // Both signs of failure count: an object returned after the reader recorded an error is
    // discarded too.
    if (!asset || reader.failed()) {
        // Readers name the member through the reader; one that returns null silently is still refused.
        return Fail({name, 0, "", reader.errorMember(),
                     reader.failed() ? reader.error() : "cannot read the " + type.name()}),
               nullptr;
    }
    for (const JsonReader::Warning& w : reader.warnings()) Warn({name, 0, "", w.member, w.message});
    return asset;
}

std::shared_ptr<const void> AssetLibrary::LoadCached(std::string_view path, const TypeDesc* type) {
    std::string rel;
    if (!Normalize(path, rel)) return nullptr;
    const std::string wantedName = type ? type->name() : "object template";
    if (auto it = cache_.find(rel); it != cache_.end()) {
        const Entry& e = it->second;
        // A cached asset fits when its type is the requested one or derives from it, and a cached
        // template fits only a template request. A mismatch is an error and does not read the file
        // again as something else.
        bool fits = type ? e.type && e.type->IsA(type) : !e.type;
        if (!fits)
            return Fail({rel, 0, "", "",
                         "already loaded as a " + (e.type ? e.type->name() : std::string("template")) +
                             ", not a " + wantedName}),
                   nullptr;
        return AsType(rel, e, type);
    }
    // A file is in this set while it is being read, and its references come back through this
    // method. If A refers to B and B to A, the second request for A finds it neither cached nor
    // finished and stops here instead of recursing without end. The cache is consulted first, so
    // during Reload a reference to a cached file gets the existing object.
    if (loading_.count(rel))
        return Fail({rel, 0, "", "", "the file refers back to itself through its references"}), nullptr;
    loading_.insert(rel);
    std::shared_ptr<const void> result;
    const TypeDesc* loadedType = type;
    try {
        result = LoadFile(rel, type, loadedType);
    } catch (const std::exception& e) {
        // A loader of outside data that threw (a file loader, memory running out): refused like
        // any other bad file, and the file is no longer marked as being loaded.
        Fail({rel, 0, "", "", "cannot load the file: " + ExceptionMessage(e)});
        result = nullptr;
    }
    // Reached after a failure as well, since the exception was caught above. A name left in the
    // set would make every later load of the file look like a cycle.
    loading_.erase(rel);
    if (!result) return nullptr;
    // Only successes are stored, so a file that failed is read again on the next request. The
    // stored type is the one LoadFile reported, which can be more derived than the requested one.
    auto it = cache_.emplace(rel, Entry{result, loadedType}).first;
    paths_.emplace(result.get(), rel);
    return AsType(rel, it->second, type);
}

std::shared_ptr<const void> AssetLibrary::LoadFile(const std::string& rel, const TypeDesc* type,
                                                   const TypeDesc*& loadedType) {
    std::shared_ptr<const void> result;
    // The length test keeps the subtraction from wrapping on short names. The comparison is
    // case-sensitive, so "x.JSON" does not count as JSON.
    const bool jsonFile = rel.size() >= 5 && rel.compare(rel.size() - 5, 5, ".json") == 0;
    if (type && type->assetLoader() && !jsonFile) {
        std::string why;
        std::error_code ec;
        // Checked separately so that a missing file is told apart from one the loader cannot read;
        // the error code overload reports trouble without throwing.
        if (!fs::exists(root_ / rel, ec))
            Fail({rel, 0, "", "", "no such file in the content folder"});
        else if (!(result = type->assetLoader()((root_ / rel).string(), why)))
            Fail({rel, 0, "", "", why.empty() ? "cannot load the " + type->name() : why});
    } else {
        Json j;
        if (ReadJson(rel, j)) {
            // A type's own JSON reader takes precedence. A type that has only a file loader
            // refuses JSON, and the remaining types are read field by field.
            if (type && type->jsonAssetReader()) {
                result = ReadKindAsset(j, *type, rel);
            } else if (type && type->assetLoader()) {
                Fail({rel, 0, "", "", "a " + type->name() + " is not read from a JSON file"});
            } else if (type) {
                // Kept as the most derived type the file names, for later loads as another base.
                const TypeDesc* actual = j.is_object() && j.contains("type") && j["type"].is_string()
                                             ? TypeRegistry::Global().Find(j["type"].get<std::string>())
                                             : nullptr;
                // When the type name is missing or unknown, the requested type is passed instead
                // and ReadAsset fails on the same name. A success therefore means the named type
                // was found, and the pointer can be used below.
                if ((result = ReadAsset(j, actual ? *actual : *type, rel))) {
                    // Needed because ReadAsset was given the file's own type and so compared it
                    // with itself; the requested type is checked only here.
                    if (!actual->IsA(type)) {
                        Fail({rel, 0, "", "type", "'" + actual->name() + "' is not a " + type->name()});
                        result = nullptr;
                    }
                    loadedType = actual;
                }
            } else {
                result = ReadTemplate(j, rel);
            }
        }
    }
    return result;
}

std::shared_ptr<const void> AssetLibrary::AsType(const std::string& rel, const Entry& e,
                                                 const TypeDesc* type) {
    if (!type || e.type == type) return e.ptr;
    // The returned pointer shares ownership with the cached object but points at its base part, so
    // holding it keeps the whole object alive.
    auto p = std::shared_ptr<const void>(e.ptr, e.type->Upcast(const_cast<void*>(e.ptr.get()), type));
    // The base part can have a different address, which PathOf must know as well. If the address
    // is the same, the existing entry stays.
    paths_.emplace(p.get(), rel);
    return p;
}

std::shared_ptr<const void> AssetLibrary::LoadAsset(std::string_view path, const TypeDesc& type) {
    return LoadCached(path, &type);
}

// Works in two passes: every file is read into a new object first, and the live objects change
// only once all have succeeded. One bad file therefore leaves every object already in use as it
// was, and the count stays 0.
bool AssetLibrary::Reload(int* reloaded) {
    if (reloaded) *reloaded = 0;
    struct Fresh {
        std::shared_ptr<const void> old, now;
        const TypeDesc* type;  // null for templates
    };
    // Iterates over a copy because reading a file can load newly referenced ones and add them to
    // the cache. Sorting by path makes the reading order, and so the first error reported,
    // independent of the cache's order.
    std::vector<std::pair<std::string, Entry>> entries(cache_.begin(), cache_.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Fresh> fresh;
    for (const auto& [rel, e] : entries) {
        const bool jsonFile = rel.size() >= 5 && rel.compare(rel.size() - 5, 5, ".json") == 0;
        if (!jsonFile) continue;
        // Types with their own reader or loader, or without an assign operation, keep their loaded
        // contents. Templates have no type and pass this test.
        if (e.type && (e.type->jsonAssetReader() || e.type->assetLoader() || !e.type->ops().assign)) continue;
        // References resolve through the cache, so the new contents point at the objects handed out.
        const TypeDesc* loadedType = e.type;
        std::shared_ptr<const void> now;
        loading_.insert(rel);
        try {
            // Calls LoadFile directly, as LoadCached would return the object already in the cache.
            // After an exception the pointer is still null and the test below ends the reload.
            now = LoadFile(rel, e.type, loadedType);
        } catch (const std::exception& ex) {
            Fail({rel, 0, "", "", "cannot load the file: " + ExceptionMessage(ex)});
        }
        loading_.erase(rel);
        if (!now) return false;
        // Assignment works between two objects of the same type, so a file that now names another
        // type cannot be put into the existing object.
        if (loadedType != e.type)
            return Fail({rel, 0, "", "type",
                         "the file now holds a " + loadedType->name() + ", not the " + e.type->name() +
                             " in use; restart the program to use it"});
        fresh.push_back({e.ptr, std::move(now), e.type});
    }
    for (Fresh& f : fresh) {
        // Assets are assigned over and templates swap contents, so the old objects keep their
        // addresses. The temporary objects, holding a template's former contents, are released
        // when the list goes out of scope.
        if (f.type)
            f.type->ops().assign(const_cast<void*>(f.old.get()), f.now.get());
        else
            const_cast<ObjectTemplate*>(static_cast<const ObjectTemplate*>(f.old.get()))
                ->SwapContents(*const_cast<ObjectTemplate*>(static_cast<const ObjectTemplate*>(f.now.get())));
    }
    // Counts the files read again, whether or not their contents differ.
    if (reloaded) *reloaded = static_cast<int>(fresh.size());
    ++reloadCount_;
    return true;
}

TemplateRef AssetLibrary::LoadTemplate(std::string_view path) {
    // The cast holds because a null type makes LoadCached accept only entries without a type, and
    // those come from ReadTemplate.
    return std::static_pointer_cast<const ObjectTemplate>(LoadCached(path, nullptr));
}

}  // namespace eng
