/*
 * Remembers the last raised state and calls the listeners, in id order, only when a different one
 * arrives.
 */
#include "engine/platform/app_state_notifier.h"

namespace engine {

void AppStateNotifier::raise(AppState state) {
    if (state == state_) return;
    state_ = state;
    // The copy lets listeners unsubscribe while being called.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(state);
}

int AppStateNotifier::addListener(std::function<void(AppState)> listener) {
    listeners_[nextId_] = std::move(listener);
    return nextId_++;
}

void AppStateNotifier::removeListener(int id) { listeners_.erase(id); }

} // namespace engine
