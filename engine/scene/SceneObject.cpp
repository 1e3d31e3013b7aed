/*
 * Covers an object's teardown, layer, active flag and component attachment, telling the engine of
 * changes that can trigger lifecycle calls. Prototypes store the same state but skip those engine
 * calls.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace eng {

SceneObject::SceneObject(std::string name, Scene* scene, bool prototype)
    : name_(std::move(name)), prototype_(prototype), scene_(scene) {}

SceneObject::~SceneObject() {
    // Children first, then components (their handles read empty from here on).
    std::vector<Transform*> kids = std::move(transform_.children_);
    // The list was moved out first, so nothing a child's destruction does to children_ can disturb
    // this loop.
    for (Transform* k : kids) {
        k->parent_ = nullptr;
        delete &k->object();
    }
    components_.clear();
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31");
        return;
    }
    // The counter is shared by all objects; setting the same layer again leaves it alone.
    if (layer != layer_) ++layerChanges_;
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (prototype_ || destroying_) return;
    Engine::Current().RefreshActivity(*this);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> c, int executionOrder,
                                        Component::CloneFn clone, uint16_t contactHooks) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->clone_ = clone;
    raw->contactHooks_ = contactHooks;
    raw->executionOrder_ = executionOrder;
    components_.push_back(std::move(c));
    // Comes last because creation and enable calls may run inside it and need the owner and order
    // already set.
    if (!prototype_) Engine::Current().OnComponentAttached(raw);
    return *raw;
}

}  // namespace eng
