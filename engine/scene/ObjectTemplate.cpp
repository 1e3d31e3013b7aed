/*
 * Builds and owns a tree of prototype objects; deleting the root frees the whole tree, since each
 * object deletes its children.
 */
#include "engine/scene/ObjectTemplate.h"

#include <utility>

#include "engine/scene/SceneObject.h"

namespace eng {

ObjectTemplate::ObjectTemplate(std::string name) : name_(std::move(name)) {
    root_ = new SceneObject(name_, nullptr, true);
}

ObjectTemplate::~ObjectTemplate() {
    delete root_;
}

SceneObject& ObjectTemplate::CreateObject(std::string name, SceneObject* parent) {
    auto* o = new SceneObject(std::move(name), nullptr, true);
    o->transform_.AttachTo(parent ? &parent->transform_ : &root_->transform_, -1);
    return *o;
}

// Only the pointers change hands, so a root reference taken earlier now belongs to the other
// template.
void ObjectTemplate::SwapContents(ObjectTemplate& other) {
    std::swap(name_, other.name_);
    std::swap(root_, other.root_);
}

}  // namespace eng
