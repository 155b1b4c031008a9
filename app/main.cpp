#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene_io/check_scenes.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "coachline: " << message << '\n';
    return 2;
}

std::unique_ptr<coachline::ScriptRunner> loadScript(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the script " + file.string();
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto steps = coachline::parseScript(text.str(), file.string(), error);
    if (!steps) return nullptr;
    return std::make_unique<coachline::ScriptRunner>(std::move(*steps), file.string(), coachline::ScriptRunner::Hooks{});
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = coachline::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return fail(error);
    if (options->help) {
        std::cout << coachline::usage();
        return 0;
    }

    coachline::registerAllComponents();
    auto assets = coachline::assetsFolder(*options);
    if (!std::filesystem::is_directory(assets / "scenes"))
        return fail("the assets folder " + assets.string() + " has no scenes folder");

    if (options->checkScenes) {
        int problems = engine::checkScenes(assets, std::cout);
        if (problems > 0) std::cout << problems << (problems == 1 ? " problem" : " problems") << " found\n";
        else std::cout << "every scene and prefab loads\n";
        return problems > 0 ? 1 : 0;
    }

    auto data = coachline::dataFolder(*options);
    if (auto why = engine::ensureDataFolder(data)) return fail(*why);
    if (options->dumpPrefs) {
        engine::Console::setEcho(false);
        auto store = engine::PrefStore::open(data / "prefs.db");
        engine::dumpPrefs(*store, std::cout);
        return 0;
    }

    std::unique_ptr<coachline::ScriptRunner> script;
    if (options->script) {
        script = loadScript(*options->script, error);
        if (!script) return fail(error);
    }

    engine::Runtime runtime;
    coachline::GameSession session;
    session.assets = assets;
    session.data = data;
    if (!coachline::startGame(runtime, *options, session, error)) return fail(error);

    const double stopAt = options->seconds.value_or(-1);
    while (!runtime.quitRequested()) {
        if (script && script->advance(runtime) != coachline::ScriptRunner::Status::Running) break;
        if (stopAt >= 0 && engine::Time::reached(runtime.time().realtimeSinceStartup(), stopAt)) break;
        runtime.step();
    }
    if (script && script->status() == coachline::ScriptRunner::Status::Failed) {
        std::cerr << "coachline: " << script->failure() << '\n';
        return 1;
    }
    return 0;
}
