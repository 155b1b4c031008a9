#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_setup.h"
#include "app/launch_clock.h"
#include "app/options.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/prefs/pref_store.h"
#include "game/state/numbering.h"

namespace coachline {
namespace {

// The milliseconds of every console line "<what> after N ms", in the order they came.
std::vector<long> millisecondsOf(const engine::ConsoleCapture& console, const std::string& what) {
    const std::string head = what + " after ", tail = " ms";
    std::vector<long> found;
    for (const std::string& l : console.lines()) {
        if (l.size() <= head.size() + tail.size() || l.compare(0, head.size(), head) != 0 ||
            l.compare(l.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        std::string digits = l.substr(head.size(), l.size() - head.size() - tail.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) found.push_back(std::stol(digits));
    }
    return found;
}

// A pause before the game starts, long enough to tell milliseconds from seconds or microseconds.
constexpr std::chrono::milliseconds kBeforeStart{40};

class LaunchClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllComponents();
        engine::Console::setEcho(false);
        data = std::filesystem::temp_directory_path() /
               ("coachline-launch-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    void start(engine::Runtime& rt, std::optional<std::string> level) {
        Options options;
        options.headless = true;
        options.offline = true;
        options.start = std::move(level);
        options.dataDir = data;
        options.assets = COACHLINE_SOURCE_DIR "/assets";
        session.emplace();
        session->assets = assetsFolder(options);
        session->data = dataFolder(options);
        std::string error;
        ASSERT_TRUE(startGame(rt, options, *session, error)) << error;
    }
    // Frames as the headless loop runs them, the clock told after each.
    void frames(engine::Runtime& rt, LaunchClock& clock, int count) {
        for (int i = 0; i < count; ++i) {
            rt.step();
            clock.frameDone(rt);
        }
    }

    std::filesystem::path data;
    std::optional<GameSession> session; // outlives the runtime, so the log stays open while its scenes go
};

TEST_F(LaunchClockTest, TheFirstFramePresentedIsTimedFromLaunchOnce) {
    engine::ConsoleCapture console;
    LaunchClock clock;
    std::this_thread::sleep_for(kBeforeStart);
    clock.framePresented();
    clock.framePresented();
    auto presented = millisecondsOf(console, "First frame presented");
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_GE(presented[0], kBeforeStart.count());
    EXPECT_LT(presented[0], 10'000);
}

// --start: the level is playable once its gameplay scene and its environment are in, said once
// however many frames follow; leaving it for the menu and opening another says so again.
TEST_F(LaunchClockTest, EachLevelOpenedSaysOnceWhenItBecamePlayable) {
    engine::ConsoleCapture console;
    LaunchClock clock;
    std::this_thread::sleep_for(kBeforeStart);
    engine::Runtime rt;
    start(rt, "1,1,1");
    frames(rt, clock, 120);
    auto playable = millisecondsOf(console, "Level playable");
    ASSERT_EQ(playable.size(), 1u);
    EXPECT_GE(playable[0], kBeforeStart.count());

    ASSERT_TRUE(rt.loadSceneNow(game::kMenuScene));
    frames(rt, clock, 60);
    EXPECT_EQ(millisecondsOf(console, "Level playable").size(), 1u) << "the menu is no level";

    ASSERT_TRUE(rt.loadSceneNow(game::kGameplayScene));
    frames(rt, clock, 60);
    playable = millisecondsOf(console, "Level playable");
    ASSERT_EQ(playable.size(), 2u);
    EXPECT_GE(playable[1], playable[0]);
    EXPECT_TRUE(millisecondsOf(console, "First frame presented").empty()) << "nothing was presented headless";
}

// Booting (a second launch: the notice was seen) reaches the menu, which is no level.
TEST_F(LaunchClockTest, BootingToTheMenuMakesNoLevelPlayable) {
    engine::PrefStore::open(data / "prefs.db")->setInt("privacyonce", 1);
    engine::ConsoleCapture console;
    LaunchClock clock;
    engine::Runtime rt;
    start(rt, std::nullopt);
    frames(rt, clock, 60 * 8);
    bool menu = false;
    rt.forEachLoadedScene([&](const engine::Scene& s) { menu = menu || s.buildIndex() == game::kMenuScene; });
    ASSERT_TRUE(menu) << "the boot scene led to the menu";
    EXPECT_TRUE(millisecondsOf(console, "Level playable").empty());
}

} // namespace
} // namespace coachline
