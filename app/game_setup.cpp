#include "app/game_setup.h"

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_components.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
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
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle_components.h"

namespace coachline {

void registerAllComponents() {
    engine::registerCoreComponents();
    engine::registerUiComponents();
    engine::registerAudioComponents();
    engine::registerAnimComponents();
    engine::registerPlatformComponents();
    engine::registerGraphicsComponents();
    engine::registerPhysicsComponents();
    engine::registerVehicleComponents();
}

std::filesystem::path assetsFolder(const Options& options) {
    return options.assets.empty() ? std::filesystem::path(COACHLINE_ASSETS_DIR) : options.assets;
}

std::filesystem::path dataFolder(const Options& options) {
    return options.dataDir.empty() ? engine::defaultDataFolder() : options.dataDir;
}

GameSession::~GameSession() {
    engine::Prefs::use(nullptr);
    engine::Console::closeLogFile();
}

bool startGame(engine::Runtime& runtime, const Options& options, GameSession& session, std::string& error) {
    engine::Console::openLogFile(session.data / "coachline.log");
    if (options.seed) engine::Random::seed(*options.seed);
    session.prefs = engine::PrefStore::open(session.data / "prefs.db");
    engine::Prefs::use(session.prefs.get());

    runtime.service<engine::NetworkReachability>().setReachable(!options.offline);
    runtime.service<engine::Analytics>().setDataFolder(session.data);
    engine::UrlOpener::setMode(options.headless ? engine::UrlOpener::Mode::Console : engine::UrlOpener::Mode::Desktop);
    engine::SceneFiles::install(runtime, session.assets);

    if (!runtime.loadSceneNow(2)) {
        error = "the gameplay scene could not be loaded (see the lines above)";
        return false;
    }
    return true;
}

} // namespace coachline
