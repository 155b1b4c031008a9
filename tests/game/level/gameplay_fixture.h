#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/GamePlay.h"
#include "game/state/GameManager.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "tests/engine/core/found.h"
#include "tests/game/register_everything.h"

namespace game::testing {

// The real gameplay scene on a headless runtime with a fresh in-memory store and its own data folder.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEverything();
        engine::Console::setEcho(false);
        // A table case is named "Test/3": its slash would make the folder a child of one that
        // TearDown leaves behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        data = std::filesystem::temp_directory_path() / ("coachline-level-" + std::to_string(::getpid()) + "-" + name);
        startRun();
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    // Ends this run and starts another, as a fresh install would: the cases of a table call it
    // first, so that nothing one case leaves behind (services that survive loads, latches, stored
    // keys, analytics lines) reaches the next. `rt` then names the new runtime.
    void freshRun() {
        runtime_.reset();
        runtime_.emplace();
        startRun();
    }

    // Writes the play state as --start would and opens the gameplay scene at once.
    void open(const std::string& start) {
        std::string error;
        ASSERT_TRUE(applyStartArgument(start, error)) << error;
        ASSERT_TRUE(rt.loadSceneNow(kGameplayScene)) << "gameplay scene did not load";
    }
    // Frames until the analytics start-up check has answered (it reports on a later frame).
    void waitForAnalytics() {
        rt.service<engine::Analytics>().waitForChecks();
        rt.step(2);
    }

    GamePlay& gameplay() { return engine::test::found(rt.findObjectOfType<GamePlay>(), "the GamePlay controller"); }
    engine::GameObject& object(const std::string& path) { return engine::test::found(rt.findObject(path), path); }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) {
        return engine::test::found(object(path).getComponent<engine::Text>(), "a text label on " + path).text();
    }
    void press(const std::string& path) {
        auto* button = object(path).getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->acceptsInput()) << path << " cannot be pressed";
        button->click();
    }
    // Confirms the start panel and lets a level's opening cut scene play until the start-engine
    // button is back.
    void confirmStart() {
        press("Canvas/StartPanel/Ok");
        for (int frame = 0; frame < 60 * 20 && !active("Canvas/StartEngine"); ++frame) rt.step(1);
    }
    bool sceneLoaded(const std::string& name) {
        for (auto* s : rt.loadedScenes())
            if (s->name() == name) return true;
        return false;
    }
    std::vector<std::string> analyticsLines() {
        std::vector<std::string> lines;
        std::ifstream in(data / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path data;
    engine::SceneFiles* files = nullptr;
    engine::ConsoleCapture console;

private:
    void startRun() {
        engine::Random::seed(20240601);
        files = &engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        rt.service<engine::Analytics>().setDataFolder(data);
    }

    // Replaced in place by freshRun, so `rt` always names the runtime of the current run.
    std::optional<engine::Runtime> runtime_{std::in_place};

protected:
    engine::Runtime& rt = *runtime_;
};

} // namespace game::testing
