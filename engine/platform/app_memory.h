#pragma once

#include <functional>
#include <map>

namespace engine {

class Runtime;

// Memory pressure (`runtime.service<AppMemory>()`): the system's low-memory warning reaches every
// subscriber, and `unloadUnusedAssets` asks the run's asset library to drop what nothing else holds.
class AppMemory {
public:
    explicit AppMemory(Runtime& runtime) : runtime_(runtime) {}

    int addLowMemoryListener(std::function<void()> listener);
    void removeLowMemoryListener(int id);
    // Raised by the window on the system's warning, or by tests.
    void notifyLowMemory();

    // The number of assets dropped.
    int unloadUnusedAssets();

private:
    Runtime& runtime_;
    std::map<int, std::function<void()>> listeners_;
    int nextId_ = 1;
};

} // namespace engine
