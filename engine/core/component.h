#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;
class Routine;
struct RoutineState;

// Handle to a started routine; stopping through a handle whose routine ended is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool running() const;
    std::weak_ptr<RoutineState> state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// A behaviour attached to a scene object. The runtime calls the hooks in this order:
// awake (once, when the object is first active in the hierarchy), onEnable, start (once, before the
// first update), update / lateUpdate / fixedUpdate while active and enabled, onDisable, onDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // Registered type of this component (nullptr for an unregistered class).
    const ComponentType* type() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Starts a routine owned by this component. It runs at once up to its first wait; it is dropped
    // (never resumed again) when this component stops being active and enabled or is destroyed.
    // Starting one on an inactive component does nothing and returns an empty handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics events; the other collider's object and tag are on `other`.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

    // Which per-frame hooks a class overrides; the frame loop calls only those.
    enum FrameHook : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4, kFixedUpdate = 8, kAllHooks = 15 };
    template <class T>
    static constexpr uint8_t frameHooksOf() {
        uint8_t h = 0;
        if (!std::is_same_v<decltype(&T::start), void (Component::*)()>) h |= kStart;
        if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kUpdate;
        if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kLateUpdate;
        if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
        return h;
    }
    void setFrameHooks(uint8_t hooks) { frameHooks_ = hooks; }

    // Which physics event hooks a class overrides; physics tells only those.
    enum PhysicsHook : uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4, kCollisionEnter = 8, kAllPhysicsHooks = 15 };
    template <class T>
    static constexpr uint8_t physicsHooksOf() {
        uint8_t h = 0;
        if (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>) h |= kTriggerEnter;
        if (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>) h |= kTriggerStay;
        if (!std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>) h |= kTriggerExit;
        if (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)>) h |= kCollisionEnter;
        return h;
    }
    uint8_t physicsHooks() const { return physicsHooks_; }
    void setPhysicsHooks(uint8_t hooks) { physicsHooks_ = hooks; }

private:
    friend class GameObject;
    friend class Runtime;
    friend struct RoutineState;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // onEnable has run and onDisable has not yet
    bool destroyed_ = false;
    uint8_t frameHooks_ = kAllHooks;
    uint8_t physicsHooks_ = kAllPhysicsHooks;
    int slots_[3] = {-1, -1, -1}; // positions in the update, late-update and fixed-update lists
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

} // namespace engine
