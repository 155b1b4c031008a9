/*
 * Keeps low-memory listeners under increasing ids and calls them in id order on the notifying
 * thread.
 */
#include "engine/platform/app_memory.h"

#include "engine/core/runtime.h"
#include "engine/scene_io/asset_library.h"

namespace engine {

int AppMemory::addLowMemoryListener(std::function<void()> listener) {
    listeners_[nextId_] = std::move(listener);
    return nextId_++;
}

void AppMemory::removeLowMemoryListener(int id) { listeners_.erase(id); }

void AppMemory::notifyLowMemory() {
    // Looping over a copy lets a listener add or remove listeners during its own call.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn();
}

int AppMemory::unloadUnusedAssets() { return runtime_.service<AssetLibrary>().unloadUnused(); }

} // namespace engine
