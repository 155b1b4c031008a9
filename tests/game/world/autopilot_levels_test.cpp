#include "tests/game/level/gameplay_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/path_follower.h"
#include "game/level/LevelController.h"
#include "game/world/Autopilot.h"
#include "game/world/PlayerController.h"
#include "game/world/VehicleLamps.h"

namespace game::testing {
namespace {

// A level by its start argument (mode, level, bus) and its name in test listings.
struct LevelCase {
    std::string start;
    std::string level;
    GameMode mode;
};

// Names the case in test listings by its start argument.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.start; }

class AutopilotLevelTest : public GameplayTest, public ::testing::WithParamInterface<LevelCase> {};

// The real gameplay scene and environment, driven by the autopilot through the same controls a
// player uses, on the fixed headless clock.
TEST_P(AutopilotLevelTest, DrivesTheRouteToTheCompletePanel) {
    const LevelCase& c = GetParam();
    open(c.start);
    enableAutopilot(rt);
    rt.step(2);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->playerController);
    PlayerController& bus = *GameManager::instance->playerController;
    auto* level = dynamic_cast<LevelController*>(GameManager::instance->currentlevel.get());
    ASSERT_NE(level, nullptr);
    engine::Transform* opening = level->Startposition.get();
    // the level's own start: the bus stands elsewhere until the level places it
    engine::Vec3 start = opening->position();
    int coins = constant::getPrefValue(constant::coins);
    int beltChecks = 0;
    for (engine::Transform* child : level->transform().children())
        if (child->gameObject().compareTag("SeatBeltCheck")) ++beltChecks;
    ASSERT_GT(beltChecks, 0) << "every level checks the seat belt on the way";

    double driven = 0;
    float farthest = 0;
    GamePlay& g = gameplay();
    // past its own time the level fails anyway; a few seconds more show that outcome
    while (!g.once && driven < level->levelTime + 5) {
        rt.step(30);
        driven += 0.5;
        farthest = std::max(farthest, glm::distance(bus.transform().position(), start));
    }
    ASSERT_TRUE(g.once) << "no outcome after " << driven << " s of driving";
    EXPECT_LT(driven, level->levelTime * 0.8) << "the level time leaves a careful driver a fair margin";
    EXPECT_FALSE(active("Canvas/LevelFailedPanel"));
    EXPECT_FALSE(active("Canvas/BeforeLevelFailed"));
    EXPECT_GT(farthest, 150.0f) << "the bus drove the route, it was not placed at the end";
    EXPECT_NE(level->Startposition.get(), opening) << "checkpoints on the way moved the respawn point";
    EXPECT_TRUE(g.isSealtBelt);
    // a race is by day or by night at random
    EXPECT_EQ(bus.headlighton, constant::additiveSceneDayNightIndex == kNightEnvironment) << "lights on at night only";
    // seat-belt checks paid 100 each on top of the level reward
    EXPECT_GE(constant::getPrefValue(constant::coins) - coins, 100 * beltChecks + 140);
    if (c.mode == kRacing) {
        EXPECT_TRUE(GameManager::instance->isComplete) << "the player's bus arrived first";
        PlayerController* rival = GameManager::instance->opponentController.get();
        ASSERT_NE(rival, nullptr);
        auto* carrier = rival->parentmoveforspline.get();
        ASSERT_NE(carrier, nullptr);
        EXPECT_TRUE(carrier->paused()) << "the opponent stops on the runner-up pose";
        EXPECT_TRUE(bus.rb && bus.rb->isKinematic()) << "the winner is parked";
    }
    rt.runFor(3); // racing shows its banner for 2 s of real time first
    EXPECT_TRUE(active("Canvas/LevelCompletePanel"));
}

class AutopilotLightsTest : public GameplayTest, public ::testing::WithParamInterface<LevelCase> {};

// A driver at night drives with the headlights on, and switches them back on when they go off.
TEST_P(AutopilotLightsTest, HeadlightsAreOnOnlyAtNight) {
    const LevelCase& c = GetParam();
    bool night = c.mode == kCareerNight;
    open(c.start);
    enableAutopilot(rt);
    GamePlay& g = gameplay();
    for (int frame = 0; frame < 60 * 30 && !g.controlsShown(); ++frame) rt.step(1);
    ASSERT_TRUE(g.controlsShown()) << "the autopilot never got to drive";
    rt.step(30);
    PlayerController& bus = *GameManager::instance->playerController;
    auto* lamps = bus.gameObject().getComponentInChildren<VehicleLamps>();
    ASSERT_NE(lamps, nullptr);
    EXPECT_EQ(bus.headlighton, night);
    EXPECT_EQ(lamps->headLampsOn(), night);
    EXPECT_EQ(active("Canvas/Headlights"), night);
    if (!night) return;
    EXPECT_EQ(text("Canvas/Headlights/Label"), "LIGHTS ON");
    g.headlightbtnpressed();
    ASSERT_FALSE(bus.headlighton);
    rt.step(2);
    EXPECT_TRUE(bus.headlighton);
    EXPECT_EQ(text("Canvas/Headlights/Label"), "LIGHTS ON");
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLightsTest,
                         ::testing::Values(LevelCase{"1,1,1", "day_1", kCareerDay}, LevelCase{"1,7,4", "day_7", kCareerDay},
                                           LevelCase{"2,1,1", "night_1", kCareerNight}, LevelCase{"2,7,4", "night_7", kCareerNight}),
                         [](const auto& info) { return info.param.level; });

// Every level of every mode, each with a different bus (start argument: mode, level, bus).
std::vector<LevelCase> allLevels() {
    std::vector<LevelCase> cases;
    const struct {
        GameMode mode;
        const char* name;
    } modes[] = {{kCareerDay, "day"}, {kCareerNight, "night"}, {kRacing, "race"}};
    for (const auto& m : modes)
        for (int level = 1; level <= 11; ++level)
            cases.push_back({std::to_string(m.mode) + "," + std::to_string(level) + "," +
                                 std::to_string((level + m.mode) % 6 + 1),
                             std::string(m.name) + "_" + std::to_string(level), m.mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevelTest, ::testing::ValuesIn(allLevels()),
                         [](const auto& info) { return info.param.level; });

} // namespace
} // namespace game::testing
