/*
 * Runs the registration function of each engine module and then of each game module, so that a
 * test can make the component classes known by name in one call before it loads a scene or prefab.
 * The function is inline because several test sources may include this header, and a plain
 * definition would then clash at link time.
 */
#pragma once

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_components.h"
#include "engine/graphics/graphics_components.h"
#include "engine/physics/physics_components.h"
#include "engine/timeline/timeline_components.h"
#include "engine/platform/platform_components.h"
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle_components.h"
#include "game/ads/ads_components.h"
#include "game/analytics/analytics_components.h"
#include "game/environment/environment_components.h"
#include "game/level/level_components.h"
#include "game/menus/menu_components.h"
#include "game/state/state_components.h"
#include "game/town/town_components.h"
#include "game/ui/ui_components.h"
#include "game/world/world_components.h"

namespace game::testing {

// Every component class the game's scenes and prefabs can name, as the app registers them.
inline void registerEverything() {
    engine::registerUiComponents();
    engine::registerAudioComponents();
    engine::registerGraphicsComponents();
    engine::registerAnimComponents();
    engine::registerTimelineComponents();
    engine::registerPlatformComponents();
    engine::registerPhysicsComponents();
    engine::registerVehicleComponents();
    // From here on the functions belong to the game namespace; the nested testing namespace finds
    // them without a prefix, while the engine's need theirs.
    registerAdsComponents();
    registerStateComponents();
    registerAnalyticsComponents();
    registerTownComponents();
    registerEnvironmentComponents();
    registerLevelComponents();
    registerWorldComponents();
    registerMenuComponents();
    registerUiMotionComponents();
}

} // namespace game::testing
