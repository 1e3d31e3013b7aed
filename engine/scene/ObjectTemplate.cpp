#include "engine/scene/ObjectTemplate.h"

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

}  // namespace eng
