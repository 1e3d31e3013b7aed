// A loaded scene: a named set of root objects (each owning its subtree).
//
// Scenes are registered by name with a builder (Engine::RegisterScene) and loaded by name; loading
// replaces the active scene, destroying every object of the old one. Objects kept across loads live
// in a separate persistent scene that is never unloaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class SceneObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    // Root objects in order.
    std::vector<SceneObject*> rootObjects() const;
    size_t rootCount() const { return roots_.size() - deadRoots_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneObject;

    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
    void AddRoot(SceneObject* o);
    void RemoveRoot(SceneObject* o);
    void CompactRoots();
    int RootIndexOf(const SceneObject* o) const;
    void MoveRoot(SceneObject* o, int index);

    std::string name_;
    std::vector<SceneObject*> roots_;  // removed entries are null until compacted
    size_t deadRoots_ = 0;
    bool persistent_ = false;
    bool loaded_ = true;
};

}  // namespace eng
