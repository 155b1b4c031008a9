#include "game/menus/optimization.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_memory.h"

namespace game {

void optimization::onEnable() {
    engine::Runtime& runtime = gameObject().runtime();
    runtime.time().setTargetFrameRate(kTargetFrameRate);
    // Captures nothing of this component, so it is safe after the boot scene is gone; the runtime
    // outlives its own memory service.
    runtime.service<engine::AppMemory>().addLowMemoryListener([&runtime] { runtime.service<engine::AppMemory>().unloadUnusedAssets(); });
}

} // namespace game
