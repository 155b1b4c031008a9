#include "app/game_setup.h"

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_components.h"
#include "engine/core/assert.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/wall_clock.h"
#include "engine/graphics/graphics_components.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/analytics.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/platform_components.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/core_components.h"
#include "engine/scene_io/scene_files.h"
#include "engine/timeline/timeline_components.h"
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle_components.h"
#include "game/ads/ads_components.h"
#include "game/analytics/FbAnalytics.h"
#include "game/analytics/analytics_components.h"
#include "game/environment/environment_components.h"
#include "game/level/level_components.h"
#include "game/menus/menu_components.h"
#include "game/state/numbering.h"
#include "game/state/settings.h"
#include "game/state/start_argument.h"
#include "game/state/state_components.h"
#include "game/town/town_components.h"
#include "game/ui/ui_components.h"
#include "game/world/Autopilot.h"
#include "game/world/world_components.h"

namespace coachline {

void registerAllComponents() {
    engine::registerCoreComponents();
    engine::registerUiComponents();
    engine::registerAudioComponents();
    engine::registerAnimComponents();
    engine::registerTimelineComponents();
    engine::registerPlatformComponents();
    engine::registerGraphicsComponents();
    engine::registerPhysicsComponents();
    engine::registerVehicleComponents();
    game::registerStateComponents();
    game::registerAnalyticsComponents();
    game::registerAdsComponents();
    game::registerTownComponents();
    game::registerEnvironmentComponents();
    game::registerWorldComponents();
    game::registerLevelComponents();
    game::registerMenuComponents();
    game::registerUiMotionComponents();
}

// A folder given on the command line is made absolute here, once, from the working folder: the
// paths built from it are then never read relative to it a second time.
std::filesystem::path assetsFolder(const Options& options) {
    return options.assets.empty() ? std::filesystem::path(COACHLINE_ASSETS_DIR) : std::filesystem::absolute(options.assets);
}

std::filesystem::path dataFolder(const Options& options) {
    return options.dataDir.empty() ? engine::defaultDataFolder() : std::filesystem::absolute(options.dataDir);
}

GameSession::~GameSession() { engine::Console::closeLogFile(); }

bool startGame(engine::Runtime& runtime, const Options& options, GameSession& session, std::string& error) {
    // the game's static calls (prefs, random draws, links) reach the current runtime
    ENGINE_ASSERT(engine::Runtime::tryCurrent() == &runtime, "the game starts on the current runtime");
    engine::Console::openLogFile(session.data / "coachline.log");
    if (options.seed) runtime.service<engine::RandomSource>().seed(*options.seed);
    engine::Prefs::use(runtime, engine::PrefStore::open(session.data / "prefs.db"));
    // changes kept while another program locked the store are saved once it lets go
    runtime.addFrameStartHook([&runtime] { engine::Prefs::of(runtime).saveKeptChanges(); });
    game::Settings::load(runtime);

    runtime.service<engine::NetworkReachability>().setReachable(!options.offline);
    runtime.service<engine::Analytics>().setDataFolder(session.data);
    // Headless runs keep calendar time with their simulated clock, so a script's waits move it.
    if (options.headless) engine::WallClock::of(runtime).followRuntime(runtime, std::chrono::system_clock::now());
    runtime.service<engine::UrlOpener>().setMode(options.headless ? engine::UrlOpener::Mode::Console
                                                                  : engine::UrlOpener::Mode::Desktop);
    engine::SceneFiles::install(runtime, session.assets);

    // --start opens a level directly; otherwise the game boots. Until the menus exist the boot
    // scene leads to level 1 of career by day with the first bus.
    if (!game::applyStartArgument(options.start.value_or("1,1,1"), error)) return false;
    int first = options.start ? game::kGameplayScene : game::kBootScene;
    if (options.start) {
        // From the menus a level opens long after the boot scene has started analytics; a level
        // opened directly waits for that start-up check, so that its start event is not dropped.
        runtime.persistentScene().createObject("FbAnalytics").addComponent<game::FbAnalytics>();
        runtime.service<engine::Analytics>().waitForChecks();
        runtime.runPostedNow();
    }
    if (!runtime.loadSceneNow(first)) {
        error = std::string(first == game::kGameplayScene ? "the gameplay" : "the boot") + " scene could not be loaded (see the lines above)";
        return false;
    }
    if (options.autopilot) game::enableAutopilot(runtime);
    return true;
}

} // namespace coachline
