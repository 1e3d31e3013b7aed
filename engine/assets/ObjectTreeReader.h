// Builds scene objects with their components from the <object> JSON of templates and scenes
// (format in AssetLibrary.h), in two passes: first every object, component and value, then the
// references between objects, which may point forward. The same reader builds prototype objects
// (templates, and the check of a scene file) and live objects (a scene being built).
//
// On the first problem it stops with one ContentError; the objects built so far belong to the
// caller, who throws them away.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/reflect/JsonIO.h"

namespace eng {

class AssetLibrary;
class SceneObject;

class ObjectTreeReader {
public:
    // Makes an object named `name` under `parent` (null: a top object of the file).
    using CreateFn = std::function<SceneObject&(const std::string& name, SceneObject* parent)>;

    ObjectTreeReader(AssetLibrary& library, std::string file, CreateFn create)
        : library_(library), file_(std::move(file)), create_(std::move(create)) {}

    // Builds one top object (or, with `existing`, fills that object, e.g. a template's root).
    SceneObject* ReadObject(const Json& node, SceneObject* parent, SceneObject* existing = nullptr);
    // The second pass: points every reference field at its object or component.
    bool ResolveReferences();

    const ContentError& error() const { return error_; }
    // Broken WarnOnly rules of the objects read so far.
    const std::vector<ContentError>& warnings() const { return warnings_; }

private:
    // A string that must name an entry of a name list, checked once every asset of the file loaded.
    struct NameCheck {
        std::string object;
        std::string field;
        std::string kind;
        std::string value;
        bool warnOnly;
    };
    struct Fixup {
        std::string object;  // owner's path and field, for messages
        std::string field;
        Json ref;
        const TypeDesc* type;
        void* handle;
    };
    SceneObject* Read(const Json& node, SceneObject* parent, const std::string& parentPath,
                      SceneObject* existing);
    bool ReadComponent(SceneObject& o, const std::string& path, const Json& entry, size_t index);
    bool Fail(std::string object, std::string field, std::string message);
    // Keeps the reader's warnings, named by object and by `field` before the member path.
    void KeepWarnings(const JsonReader& reader, const std::string& object, const std::string& field);

    AssetLibrary& library_;
    std::string file_;
    CreateFn create_;
    std::unordered_map<std::string, SceneObject*> byPath_;
    std::string current_;  // the object being read, for errors thrown out of component code
    static constexpr int kMaxDepth = 256;
    int depth_ = 0;
    std::vector<Fixup> fixups_;
    std::vector<NameCheck> nameChecks_;
    ContentError error_;
    std::vector<ContentError> warnings_;
};

// Reader options for values inside content files: asset references through the library, scene
// references recorded with `onReference` (null when the file kind allows none).
JsonReader::Options ContentReaderOptions(
    AssetLibrary& library, std::function<bool(JsonReader&, const Json&, const TypeDesc&, void*)> onReference);

}  // namespace eng
