/*
 * Starts the game headless with a level given in options.start, runs it for three seconds and
 * counts the level's start event in the captured console and in analytics.jsonl. Each case gets an
 * emptied data folder, so events of an earlier case cannot add to its count.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"

namespace coachline {
namespace {

// Expects one JSON object per line. An object without a name is not counted, a file that cannot be
// opened gives 0, and a line that is not JSON throws.
int eventsNamed(const std::filesystem::path& file, const std::string& name) {
    int count = 0;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (nlohmann::json::parse(line).value("name", "") == name) ++count;
    return count;
}

// A level opened straight from the command line reports its start as one opened from the menus
// does: once, on the console and to analytics.
TEST(DirectStart, TheFirstLevelsStartEventIsSentOnce) {
    struct Case {
        const char* start;
        const char* event;
    };
    registerAllComponents();
    engine::Console::setEcho(false);
    // The middle number is the level in the event's name: "2,3,2" gives LevelNo_3.
    for (const Case& c : {Case{"1,1,1", "Start_CareerMode_Day_LevelNo_1"}, Case{"2,3,2", "Start_CareerMode_Night_LevelNo_3"},
                          Case{"3,2,1", "Start_RaceMode_LevelNo_2"}}) {
        SCOPED_TRACE(c.start);
        auto data = std::filesystem::temp_directory_path() / ("coachline-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        {
            // The inner block destroys the runtime and the session before their data folder is
            // removed.
            engine::Runtime rt;
            engine::ConsoleCapture console;
            Options options;
            options.headless = true;
            options.start = c.start;
            options.dataDir = data;
            options.assets = COACHLINE_SOURCE_DIR "/assets";
            GameSession session{assetsFolder(options), dataFolder(options)};
            std::string error;
            ASSERT_TRUE(startGame(rt, options, session, error)) << error;
            rt.runFor(3);
            EXPECT_EQ(console.count(c.event), 1);
            EXPECT_EQ(eventsNamed(data / "analytics.jsonl", c.event), 1);
        }
        std::filesystem::remove_all(data);
    }
}

} // namespace
} // namespace coachline
