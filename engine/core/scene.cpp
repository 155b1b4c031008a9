/*
 * Keeps a scene's objects in one flat, creation-ordered list; roots are picked out of it on each
 * call, and path lookup starts from them and leaves the deeper names to Transform::find.
 */
#include "engine/core/scene.h"

#include "engine/core/runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex), serial_(++runtime.sceneSerials_) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, std::unique_ptr<Transform> transform) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name), *this, std::move(transform)));
    return *objects_.back();
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->destroyPending()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Root names may repeat: for "A/B", a first root A without a child B does not end the search,
    // and the next root A is tried.
    for (GameObject* root : rootObjects()) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

} // namespace engine
