#include "tests/game/level/gameplay_fixture.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/path_follower.h"
#include "game/level/LevelController.h"
#include "game/world/Autopilot.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

struct LevelCase {
    const char* start;
    const char* level;
    bool racing;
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
    engine::Vec3 start = bus.transform().position();
    auto* level = GameManager::instance->currentlevel.get();
    ASSERT_NE(level, nullptr);
    engine::Transform* opening = level->Startposition.get();
    int coins = constant::getPrefValue(constant::coins);

    double driven = 0;
    float farthest = 0;
    GamePlay& g = gameplay();
    while (!g.once && driven < 60) {
        rt.step(30);
        driven += 0.5;
        farthest = std::max(farthest, glm::distance(bus.transform().position(), start));
    }
    ASSERT_TRUE(g.once) << "no outcome after a minute of driving";
    EXPECT_FALSE(active("Canvas/LevelFailedPanel"));
    EXPECT_FALSE(active("Canvas/BeforeLevelFailed"));
    EXPECT_GT(farthest, 150.0f) << "the bus drove the route, it was not placed at the end";
    EXPECT_NE(level->Startposition.get(), opening) << "checkpoints on the way moved the respawn point";
    EXPECT_TRUE(g.isSealtBelt);
    // seat-belt checks paid 100 each on top of the level reward
    EXPECT_GE(constant::getPrefValue(constant::coins) - coins, 100 + 140);
    if (c.racing) {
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

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevelTest,
                         ::testing::Values(LevelCase{"1,1,1", "day 1", false}, LevelCase{"1,2,2", "day 2", false},
                                           LevelCase{"1,3,3", "day 3", false}, LevelCase{"2,1,4", "night 1", false},
                                           LevelCase{"2,2,5", "night 2", false}, LevelCase{"2,3,6", "night 3", false},
                                           LevelCase{"3,1,1", "race 1", true}, LevelCase{"3,2,3", "race 2", true},
                                           LevelCase{"3,3,5", "race 3", true}),
                         [](const auto& info) {
                             std::string name = info.param.level;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

} // namespace
} // namespace game::testing
