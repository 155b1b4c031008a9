/*
 * Holds an object's identity, its own active flag and the components it owns, and finds those
 * components by type. Once the constructor has put the transform in place, further components go
 * through attach, which sets the owner and informs the runtime. Lookups go by dynamic_cast in list
 * order and pass over components already marked destroyed. The parent and child searches repeat
 * the single-object lookup along the transform tree.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class Runtime;

// A named, tagged object of a scene with a transform and components.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene& scene, std::unique_ptr<Transform> transform = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs the enable or disable hooks of everything below that changes state, inside this call.
    void setActive(bool active);

    // Marked for destruction at the end of this frame.
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Both masks start out as all hooks and are narrowed here, where the concrete type T is
        // known, before attach tells the runtime of the component. A component handed straight to
        // attach keeps the masks it already has.
        component->setFrameHooks(Component::frameHooksOf<T>());
        component->setPhysicsHooks(Component::physicsHooksOf<T>());
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    // Attaches an already-built component (scene loader, spawning).
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        // T may also be a base class of the component; with several matches the one attached first
        // wins.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Searches this object, then its parents.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        // An inactive object is skipped but the climb goes on: with A active, its child B inactive
        // and C under B, a search from C passes over C and B and can still find a match on A.
        for (const GameObject* o = this; o; o = o->parentObject())
            if (includeInactive || o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Searches this object, then its children depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // Everything below an inactive object is inactive too, so the whole branch can be given up
        // here.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        // All levels append to the same vector, so an object's own matches come before those of
        // its children.
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().collectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Scene* scene_;
    Transform* transform_ = nullptr;
    // Declared last and so destroyed first: component destructors run while the name, tag and
    // scene pointer still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
