/*
 * Builds game objects and reports their changes to the runtime, which is reached through the
 * scene. Whether an object is active is worked out by climbing its parents on each call, so no
 * cached answer has to be kept in step.
 */
#include "engine/core/game_object.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene, std::unique_ptr<Transform> transform)
    : name_(std::move(name)), scene_(&scene) {
    if (!transform) transform = std::make_unique<Transform>();
    // components_ owns the transform as its first entry; this pointer is a shortcut, taken before
    // the move empties the unique_ptr.
    transform_ = transform.get();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_->runtime(); }

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, as the runtime is handed the earlier state; under an
    // inactive parent it is false before and after.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    runtime().activeChanged(*this, was);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    runtime().componentAttached(c);
    return c;
}

} // namespace engine
