#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;

enum class ArgKind { None, Int, Float, Bool, String, Object };

// The argument a scene binds to an action.
struct ActionArg {
    ArgKind kind = ArgKind::None;
    int64_t i = 0;
    double f = 0;
    bool b = false;
    std::string s;
    Ref<GameObject> object;
};

// One listener stored in a scene: call `component.method(arg)` on the target object.
// The component "GameObject" with method "SetActive" switches the target itself.
struct EventListener {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    ActionArg arg;

    std::string action() const { return component + "." + method; }
};

// A list of listeners fired in order: first those from the scene, then those added at run time.
class SceneEvent {
public:
    std::vector<EventListener> listeners;

    SceneEvent() = default;
    // Copies (spawned objects) keep the scene's listeners; run-time ones belong to the original.
    SceneEvent(const SceneEvent& other) : listeners(other.listeners) {}
    SceneEvent& operator=(const SceneEvent& other) {
        listeners = other.listeners;
        return *this;
    }

    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners() { runtime_.clear(); }
    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    void invoke() const;

private:
    std::vector<std::pair<int, std::function<void()>>> runtime_;
    int nextId_ = 1;
};

// Runs one bound action on a target object; false when the component or method is missing.
bool invokeAction(GameObject& target, const std::string& component, const std::string& method, const ActionArg& arg);

} // namespace engine
