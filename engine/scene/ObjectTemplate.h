// Object templates: immutable recipes of an object tree with its components and designer values.
//
// A template holds prototype objects that never receive lifecycle calls. It is filled once (by the
// content loader or by C++ code in tests) and then only read: Engine::Instantiate builds fresh
// objects from it, copies every component, and points handles that refer inside the template at
// the matching new objects; handles to anything else are kept as they are.
#pragma once

#include <memory>
#include <string>

namespace eng {

class SceneObject;

class ObjectTemplate {
public:
    explicit ObjectTemplate(std::string name = "Template");
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    const std::string& name() const { return name_; }
    SceneObject& root() { return *root_; }
    const SceneObject& root() const { return *root_; }
    // A prototype object under `parent` (the root when null).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Exchanges the trees (and names) of two templates: a content reload gives a template that
    // others already hold the tree read again. Objects made from it before keep what they are.
    void SwapContents(ObjectTemplate& other);

private:
    std::string name_;
    SceneObject* root_;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

}  // namespace eng
