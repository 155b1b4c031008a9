#pragma once

#include <functional>
#include <map>

namespace engine {

// Memory pressure (`runtime.service<AppMemory>()`): the system's low-memory warning reaches every
// subscriber, and `unloadUnusedAssets` asks each asset cache to drop what nothing else holds.
class AppMemory {
public:
    int addLowMemoryListener(std::function<void()> listener);
    void removeLowMemoryListener(int id);
    // Raised by the window on the system's warning, or by tests.
    void notifyLowMemory();

    // Asset caches are process-wide: each registers a purge that drops the assets only the cache
    // still holds and returns how many it dropped.
    static int addUnloader(std::function<int()> purge);
    static void removeUnloader(int id);
    // Total number of assets dropped.
    static int unloadUnusedAssets();

private:
    std::map<int, std::function<void()>> listeners_;
    int nextId_ = 1;
};

} // namespace engine
