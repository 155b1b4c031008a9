#include "tests/game/level/gameplay_fixture.h"

#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "game/level/LevelController.h"

namespace game::testing {
namespace {

struct OneKeyCase {
    std::string start;
    std::vector<std::string> keys; // held together from the engine's start; none: no input at all
    std::string name;
};

void PrintTo(const OneKeyCase& c, std::ostream* out) { *out << c.name; }

class OneKeyLevelTest : public GameplayTest, public ::testing::WithParamInterface<OneKeyCase> {};

// A level asks for steering and braking: starting the engine and then holding Up (alone or with
// one steering key) or nothing until the level's time has run out never reaches the complete panel.
TEST_P(OneKeyLevelTest, IsNotWonByOneHeldKeyOrNoInput) {
    const OneKeyCase& c = GetParam();
    open(c.start);
    rt.step(2);
    confirmStart();
    press("Canvas/StartEngine");
    auto* level = dynamic_cast<LevelController*>(GameManager::instance->currentlevel.get());
    ASSERT_NE(level, nullptr);
    auto& input = engine::Input::of(rt);
    for (const std::string& key : c.keys) input.pressKey(key);
    GamePlay& g = gameplay();
    double driven = 0;
    while (!g.once && driven < level->levelTime + 5) {
        rt.step(30);
        driven += 0.5;
    }
    input.releaseAll();
    rt.runFor(3);
    EXPECT_FALSE(active("Canvas/LevelCompletePanel")) << "won after " << driven << " s";
}

std::vector<OneKeyCase> allLevels() {
    std::vector<OneKeyCase> cases;
    const char* modes[] = {"day", "night", "race"};
    for (int mode = 1; mode <= 3; ++mode)
        for (int level = 1; level <= 11; ++level)
            for (const std::vector<std::string>& keys :
                 {std::vector<std::string>{}, {"up"}, {"up", "left"}, {"up", "right"}}) {
                std::string name = std::string(modes[mode - 1]) + "_" + std::to_string(level);
                for (const std::string& key : keys) name += "_" + key;
                if (keys.empty()) name += "_none";
                cases.push_back({std::to_string(mode) + "," + std::to_string(level) + ",1", keys, name});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, OneKeyLevelTest, ::testing::ValuesIn(allLevels()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace game::testing
