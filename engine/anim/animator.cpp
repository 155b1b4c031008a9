/*
 * Runs a state machine described by a shared controller. Each late update adds the scaled frame
 * time to the current state, applies root motion, fires the events whose time was crossed and then
 * takes at most one transition. Parameters and triggers are kept by name and read when transitions
 * are checked. The setters and the update first bind to the current controller, which resets all
 * of this if it has changed. Handlers run in the middle of an update and may change the state, so
 * its name is compared again after they return.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

void Animator::reflect(Reflector<Animator>& r) {
    r.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger)
        .method("Rebind", &Animator::rebind);
}

void Animator::ensureBound() {
    // `controller` can be assigned directly as a field; the swap takes effect at the next setter
    // call or late update.
    if (controller != bound_) rebind();
}

bool Animator::knownParameter(const std::string& name, AnimParamType type) {
    ensureBound();
    if (!controller) return false;
    auto* p = controller->parameter(name);
    if (p && p->type == type) return true;
    // Each name is reported once, so a setter called every frame does not flood the console.
    if (warned_.insert(name).second)
        Console::log("Animator on " + gameObject().name() + ": parameter \"" + name + "\" does not exist" +
                     (p ? " with that type" : ""));
    return false;
}

void Animator::setTrigger(const std::string& name) {
    if (knownParameter(name, AnimParamType::Trigger)) triggers_.insert(name);
}

void Animator::resetTrigger(const std::string& name) {
    if (knownParameter(name, AnimParamType::Trigger)) triggers_.erase(name);
}

bool Animator::isTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

void Animator::setBool(const std::string& name, bool value) {
    if (knownParameter(name, AnimParamType::Bool)) values_[name] = value ? 1 : 0;
}

void Animator::setFloat(const std::string& name, float value) {
    if (knownParameter(name, AnimParamType::Float)) values_[name] = value;
}

void Animator::setInteger(const std::string& name, int value) {
    if (knownParameter(name, AnimParamType::Int)) values_[name] = value;
}

namespace {
// An unknown name reads as 0, hence false for a bool. The const getters do not rebind, so after a
// controller swap they still show the old values until something binds.
double lookup(const std::map<std::string, double, std::less<>>& values, std::string_view name) {
    auto it = values.find(name);
    return it == values.end() ? 0 : it->second;
}
} // namespace

bool Animator::getBool(std::string_view name) const { return lookup(values_, name) != 0; }
float Animator::getFloat(std::string_view name) const { return static_cast<float>(lookup(values_, name)); }
int Animator::getInteger(std::string_view name) const { return static_cast<int>(lookup(values_, name)); }

void Animator::rebind() {
    // Recorded before `enter`, because a listener called from there may set a parameter;
    // `ensureBound` would otherwise see a mismatch and rebind again without end.
    bound_ = controller;
    values_.clear();
    triggers_.clear();
    state_.clear();
    stateTime_ = 0;
    if (!controller) return;
    for (auto& p : controller->parameters)
        if (p.type != AnimParamType::Trigger) values_[p.name] = p.defaultValue;
    enter(controller->entry);
}

int Animator::addStateEnterListener(std::function<void(const std::string&)> listener) {
    enterListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

int Animator::addEventListener(std::function<void(const std::string&)> listener) {
    eventListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void Animator::removeListener(int id) {
    // Both maps draw ids from one counter, so an id is in at most one of them.
    enterListeners_.erase(id);
    eventListeners_.erase(id);
}

// A component of the same object may have set a trigger before this one woke: keep it.
void Animator::awake() { ensureBound(); }

void Animator::fireEvent(const AnimatorController::Event& e) {
    // Like an animation event: every component of this object with a method of that name hears it.
    std::vector<Ref<Component>> targets;
    // References, not raw pointers: a called method may destroy a component further down the list,
    // which then reads as null and is skipped.
    for (auto& c : gameObject().components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const ComponentType* type = ComponentRegistry::instance().typeOf(*c);
        const MethodInfo* m = type ? type->method(e.function) : nullptr;
        if (!m || (m->arg != ArgKind::None && m->arg != ArgKind::String)) continue;
        ActionArg arg;
        arg.kind = m->arg;
        arg.s = e.arg;
        m->invoke(*c, arg);
    }
    // Iterating over a copy lets a listener add or remove listeners during the call.
    auto listeners = eventListeners_;
    for (auto& [id, fn] : listeners) fn(e.function);
}

void Animator::enter(const std::string& name) {
    state_ = name;
    stateTime_ = 0;
    auto listeners = enterListeners_;
    for (auto& [id, fn] : listeners) fn(name);
    if (auto* s = controller->state(name))
        for (auto& e : s->events)
            if (Time::reached(0, e.time) && state_ == name) fireEvent(e);
}

bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    using C = AnimatorController::Compare;
    for (auto& c : t.conditions) {
        double v = lookup(values_, c.param);
        bool ok = false;
        switch (c.compare) {
        case C::If: ok = v != 0; break;
        case C::IfNot: ok = v == 0; break;
        case C::Greater: ok = v > c.value; break;
        case C::Less: ok = v < c.value; break;
        case C::Equals: ok = v == c.value; break;
        case C::NotEquals: ok = v != c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::advance(double dt) {
    const AnimatorController::State* s = controller->state(state_);
    if (!s) return;
    double before = stateTime_;
    // Root motion stops where the state ends, so a climb covers exactly its displacement.
    double moving = s->duration ? std::clamp(*s->duration - before, 0.0, dt) : dt;
    if (applyRootMotion && moving > 0 && s->rootVelocity != Vec3(0, 0, 0)) {
        Transform& t = transform();
        t.setPosition(t.position() + t.rotation() * (s->rootVelocity * static_cast<float>(moving)));
    }
    stateTime_ += dt;
    const std::string entered = state_;
    for (auto& e : s->events) {
        if (state_ != entered) break;
        // Fires only on the frame that crosses the time: an event at 0.5 fires as the state goes
        // from 0.4 to 0.6, and not on the next frame.
        if (!Time::reached(before, e.time) && Time::reached(stateTime_, e.time)) fireEvent(e);
    }
    if (state_ != entered) return; // an event handler moved the animator on

    bool ended = s->duration && Time::reached(stateTime_, *s->duration);
    // List order is priority, as the first match wins. A "*" transition does not apply in its own
    // target state, so it cannot restart it.
    for (auto& t : controller->transitions) {
        if (t.from != state_ && !(t.from == "*" && t.to != state_)) continue;
        if (t.atEnd && !ended) continue;
        if (!t.trigger.empty() && !isTriggerSet(t.trigger)) continue;
        if (!conditionsHold(t)) continue;
        // Cleared before `enter`, so a handler that sets the same trigger again on entry keeps it.
        if (!t.trigger.empty()) triggers_.erase(t.trigger);
        enter(t.to);
        return;
    }
}

void Animator::lateUpdate() {
    ensureBound();
    if (!controller) return;
    advance(gameObject().runtime().time().deltaTime() * speed);
}

} // namespace engine
