/*
 * Ties a component's enabled flag and its routines to the runtime. A started routine's state is
 * shared by the component's list and the runtime's, while handles hold it weakly, so a handle that
 * outlives its routine simply reads as not running.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/routine/routine.h"

namespace engine {

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->done;
}

Component::~Component() {
    // The runtime's list may keep these states alive after the component is gone, and their owner
    // pointer is a raw one.
    for (auto& r : routines_) r->drop();
}

Transform& Component::transform() const { return owner_->transform(); }

const ComponentType* Component::type() const { return ComponentRegistry::instance().typeOf(*this); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime& rt = owner_->runtime();
    if (enabled) {
        // If any of these conditions fails, only the flag is stored and no hook runs here.
        if (awoken_ && !live_ && rt.canWake(*owner_) && owner_->activeInHierarchy()) rt.enableComponent(*this);
    } else if (live_) {
        rt.disableComponent(*this);
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    auto handle = routine.release();
    if (!handle) return {};
    if (!live_ || destroyed_) {
        handle.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = this;
    state->root = state->current = handle;
    handle.promise().state = state.get();
    routines_.push_back(state);
    owner_->runtime().routines_.push_back(state);
    // Runs the body at once, so the links and both list entries must be in place first; the local
    // pointer keeps the state alive if the body stops its own routine.
    state->resume();
    if (state->done) std::erase(routines_, state);
    return RoutineHandle(state);
}

void Component::stopRoutine(const RoutineHandle& handle) {
    auto s = handle.state().lock();
    if (!s || s->owner != this) return;
    s->drop();
    std::erase(routines_, s);
}

void Component::stopAllRoutines() {
    // Moved out first, so code set off by drop() can change routines_ without breaking this loop.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& r : routines) r->drop();
}

} // namespace engine
