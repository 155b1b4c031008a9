/*
 * Checks that a gameplay scene with missing levels, buses or panels is reported, both by the scene
 * validator and when the game loads it. The validator test takes the shipped scene as JSON, breaks
 * one field of its GamePlay component per table row and hands the text to the checker. The load
 * test writes a small scene into a temporary folder and reads the console after loading it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/check_scenes.h"
#include "engine/scene_io/scene_files.h"
#include "tests/game/register_everything.h"

namespace game::testing {
namespace {

using nlohmann::json;

const std::filesystem::path kAssets = COACHLINE_SOURCE_DIR "/assets";

// The file is parsed anew on each call, so a row's change cannot reach the next row.
json shippedGameplay() {
    std::ifstream in(kAssets / "scenes/gameplay.json");
    return json::parse(in);
}

// The fields of the GamePlay component in a scene, wherever its object sits.
json* gamePlayFields(json& objects) {
    // Searches depth first, an object's own components before its children. The pointer leads into
    // the caller's document, so edits made through it change that document, and it lives only as
    // long as the document does.
    for (auto& o : objects) {
        // The check comes first because operator[] on a JSON object that can be changed would add
        // a null entry for a missing key.
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c.value("type", "") == "GamePlay") return &c["fields"];
        if (o.contains("children"))
            if (json* found = gamePlayFields(o["children"])) return found;
    }
    return nullptr;
}

// One change to the component's fields and a part of the message it must cause.
struct Case {
    const char* name;
    std::function<void(json& fields)> change;
    std::string finding; // empty: none
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Case>& cases() {
    // Entry 0 of these lists is not used, so an index equals its level or bus number. Cutting
    // Nightlevels from index 6 on leaves levels 1 to 5 and reports 6 to 11, and erasing index 6 of
    // players loses bus 6 alone.
    static const std::vector<Case> table{
        {"Shipped", [](json&) {}, ""},
        {"NoDayLevels", [](json& f) { f["DayLevels"] = json::array(); },
         "component GamePlay, field \"DayLevels\": no object for any level 1 to 11 of career by day"},
        {"NoDayLevelsField", [](json& f) { f.erase("DayLevels"); }, "field \"DayLevels\": no object for any level 1 to 11"},
        {"ShortNightLevels", [](json& f) { f["Nightlevels"].erase(f["Nightlevels"].begin() + 6, f["Nightlevels"].end()); },
         "field \"Nightlevels\": no object for level 6, 7, 8, 9, 10, 11 of career by night"},
        {"RacingLevelNull", [](json& f) { f["Racinglevels"][3] = nullptr; }, "field \"Racinglevels\": no object for level 3 of racing"},
        {"EmptyPlayers", [](json& f) { f["players"] = json::array(); }, "field \"players\": no object for any bus 1 to 6"},
        {"OnlyEntryZeroOfPlayers", [](json& f) { f["players"] = json::array({nullptr}); }, "field \"players\": no object for any bus 1 to 6"},
        {"OneBusMissing", [](json& f) { f["players"].erase(f["players"].begin() + 6); }, "field \"players\": no object for bus 6"},
        {"NoStartPanel", [](json& f) { f["startPanel"] = nullptr; }, "field \"startPanel\": is required"},
        {"NoOutcomePanel", [](json& f) { f.erase("levelFailedPanel"); }, "field \"levelFailedPanel\": is required"},
    };
    return table;
}

class GamePlayCheck : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        registerEverything();
        engine::Console::setEcho(false);
    }
    std::string mutated() {
        json scene = shippedGameplay();
        json* fields = gamePlayFields(scene["objects"]);
        EXPECT_NE(fields, nullptr);
        // EXPECT_NE does not stop the function, so the pointer is tested again before use.
        if (fields) GetParam().change(*fields);
        return scene.dump(1);
    }
};

TEST_P(GamePlayCheck, IsAProblemForTheValidator) {
    auto problems = engine::checkSceneText(kAssets, "scenes/gameplay.json", mutated());
    const std::string& finding = GetParam().finding;
    std::string all;
    for (auto& p : problems) all += p + "\n";
    if (finding.empty()) {
        EXPECT_TRUE(problems.empty()) << all;
        return;
    }
    // One broken field must give exactly one finding, without further messages that follow from
    // it.
    ASSERT_EQ(problems.size(), 1u) << all;
    EXPECT_NE(problems[0].find("scenes/gameplay.json: object \""), std::string::npos) << all;
    EXPECT_NE(problems[0].find(finding), std::string::npos) << all;
}

// The row names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, so a new row's name must have no spaces.
INSTANTIATE_TEST_SUITE_P(Table, GamePlayCheck, ::testing::ValuesIn(cases()), [](const auto& info) { return std::string(info.param.name); });

// The game still opens such a scene (it skips what is missing), and says what is missing.
TEST(GamePlayCheckAtLoad, ALevelListThatLeavesLevelsEmptyIsAConsoleLine) {
    registerEverything();
    engine::Console::setEcho(false);
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("coachline-gameplay-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the scene is loaded.
    std::ofstream(dir / "scenes/gameplay.json")
        << R"({"objects": [{"id": "gc", "name": "GameController", "active": false, "components": [{"type": "GamePlay", "fields": {"players": []}}]}]})";
    {
        // The runtime lives in an inner block, so it is gone before its asset folder is removed.
        engine::Runtime rt;
        engine::SceneFiles::install(rt, dir);
        engine::ConsoleCapture capture;
        EXPECT_TRUE(rt.loadSceneNow(2));
        std::string all;
        for (auto& l : capture.lines()) all += l + "\n";
        EXPECT_TRUE(capture.contains("scenes/gameplay.json: object \"GameController\" (id gc), component GamePlay, field \"players\": "
                                     "no object for any bus 1 to 6 (entry 0 is not used): a level driven with it would have no bus"))
            << all;
        EXPECT_NE(all.find("field \"DayLevels\""), std::string::npos) << all;
        // The gaps are reported, but no message may say that something was left unloaded.
        EXPECT_EQ(all.find("was not loaded"), std::string::npos) << all;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace game::testing
