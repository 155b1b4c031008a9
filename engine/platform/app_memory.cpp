#include "engine/platform/app_memory.h"

#include <mutex>

namespace engine {

namespace {
struct Unloaders {
    std::mutex mutex;
    std::map<int, std::function<int()>> purges;
    int nextId = 1;
};
Unloaders& unloaders() {
    static Unloaders u;
    return u;
}
} // namespace

int AppMemory::addLowMemoryListener(std::function<void()> listener) {
    listeners_[nextId_] = std::move(listener);
    return nextId_++;
}

void AppMemory::removeLowMemoryListener(int id) { listeners_.erase(id); }

void AppMemory::notifyLowMemory() {
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn();
}

int AppMemory::addUnloader(std::function<int()> purge) {
    std::lock_guard lock(unloaders().mutex);
    unloaders().purges[unloaders().nextId] = std::move(purge);
    return unloaders().nextId++;
}

void AppMemory::removeUnloader(int id) {
    std::lock_guard lock(unloaders().mutex);
    unloaders().purges.erase(id);
}

int AppMemory::unloadUnusedAssets() {
    std::map<int, std::function<int()>> purges;
    {
        std::lock_guard lock(unloaders().mutex);
        purges = unloaders().purges;
    }
    int dropped = 0;
    for (auto& [id, purge] : purges) dropped += purge();
    return dropped;
}

} // namespace engine
