/*
 * Fires scene events and turns names stored in a scene into calls: invoke passes the scene's
 * listeners to invokeAction, which finds type and method through the registry, then runs the
 * callbacks added at run time.
 */
#include "engine/core/scene_event.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine {

int SceneEvent::addListener(std::function<void()> fn) {
    runtime_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void SceneEvent::removeListener(int id) {
    std::erase_if(runtime_, [id](auto& p) { return p.first == id; });
}

void SceneEvent::invoke() const {
    // copies: a listener may change this event (or destroy its owner) while it runs
    auto scene = listeners;
    // A callback removed by an earlier listener still runs in this round, and one added waits for
    // the next.
    auto added = runtime_;
    for (auto& l : scene)
        if (GameObject* target = l.target.get()) invokeAction(*target, l.component, l.method, l.arg);
    for (auto& [id, fn] : added) fn();
}

bool invokeAction(GameObject& target, const std::string& component, const std::string& method, const ActionArg& arg) {
    if (component == "GameObject") {
        if (method != "SetActive") return false;
        target.setActive(arg.b);
        return true;
    }
    const ComponentType* type = ComponentRegistry::instance().find(component);
    if (!type) return false;
    const MethodInfo* m = type->method(method);
    if (!m) return false;
    // Only the first component that matches gets the call.
    for (auto& c : target.components())
        if (type->isInstance(c.get())) {
            m->invoke(*c, arg);
            return true;
        }
    return false;
}

} // namespace engine
