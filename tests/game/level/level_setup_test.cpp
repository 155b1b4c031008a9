#include "gameplay_fixture.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/level/LevelController.h"
#include "game/world/PassangerMove.h"
#include "game/world/PlayerController.h"

namespace game::testing {
namespace {

class LevelSetupTest : public GameplayTest {
protected:
    // The level chosen by the play state, before its first frame.
    LevelController& openLevel(const std::string& start, const std::string& path) {
        open(start);
        return engine::test::found(object(path).getComponent<LevelController>(), "a LevelController on " + path);
    }
    engine::GameObject& cutScene(const std::string& name) {
        auto& o = rt.activeScene().createObject(name);
        o.setActive(false);
        return o;
    }
};

TEST_F(LevelSetupTest, TheFirstTimeCutSceneGoesToTheFirstMarkedLevelOnlyOnce) {
    struct Case {
        const char* start;
        const char* level;
        bool marked;
        bool getsFirstTime;
    };
    // The flag is used up by the first marked level, even one that plays no opening cut scene.
    const Case cases[] = {{"1,1,1", "DayLevels/Level1", false, false},
                          {"1,2,1", "DayLevels/Level2", true, true},
                          {"1,3,1", "DayLevels/Level3", true, false},
                          {"1,2,1", "DayLevels/Level2", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.marked ? " marked" : ""));
        LevelController& level = openLevel(c.start, c.level);
        engine::GameObject& own = cutScene("OwnOpening");
        engine::GameObject& firstTime = cutScene("FirstTimeOpening");
        level.CutScenes = {&own};
        level.isFirstTimCutScene = c.marked;
        level.FirstTimeCutScene = &firstTime;
        rt.step(1);
        EXPECT_EQ(level.CutScenes[0].get(), c.getsFirstTime ? &firstTime : &own);
        EXPECT_EQ(engine::Prefs::getInt("firstTimecutScene"), c.marked || engine::Prefs::hasKey("firstTimecutScene") ? 1 : 0);
    }
}

TEST_F(LevelSetupTest, TheObjectiveFillsItsSlotAtOnceAndItsButtonAFrameLater) {
    LevelController& level = openLevel("2,3,1", "NightLevels/Level3");
    ASSERT_FALSE(level.objective.empty());
    rt.step(1);
    EXPECT_EQ(text("Canvas/StartPanel/Objective"), level.objective[0]);
    EXPECT_FALSE(active("Canvas/StartPanel/Ok"));
    EXPECT_FALSE(active("Canvas/InGameMessagePanel")) << "the level objective never opens the message panel";
    rt.step(1);
    EXPECT_TRUE(active("Canvas/StartPanel/Ok"));
    EXPECT_EQ(GameManager::instance->currentlevel.get(), &level);
}

TEST_F(LevelSetupTest, TheBusStartsAtTheLevelStartAndRespawnsAtTheLastCheckpoint) {
    LevelController& level = openLevel("1,8,2", "DayLevels/Level8");
    engine::Transform& start = level.Startposition.get()->transform();
    rt.runFor(0.05);
    ASSERT_TRUE(GameManager::instance->playerController) << "the bus registers on its first frame";
    engine::Transform& bus = GameManager::instance->playerController->transform();
    // held still, so that only the placing moves the bus and not its suspension settling
    if (auto* body = GameManager::instance->playerController->rb.get()) body->setKinematic(true);
    EXPECT_NE(bus.position(), start.position()) << "placed only 0.1 s after the level starts";
    rt.runFor(0.1);
    EXPECT_NEAR(glm::distance(bus.position(), start.position()), 0, 1e-4);
    EXPECT_EQ(level.player.get(), &bus.gameObject());

    struct Case {
        const char* name;
        bool checkpoint;
    };
    for (const Case& c : {Case{"before any checkpoint", false}, Case{"after a checkpoint", true}}) {
        SCOPED_TRACE(c.name);
        if (c.checkpoint) {
            auto& reset = rt.activeScene().createObject("CheckpointReset");
            reset.transform().setPosition({30, 0.5f, 40});
            reset.transform().setEulerAngles({0, 270, 0});
            level.Startposition = &reset.transform();
        }
        bus.setPosition({-7, 3, 9});
        bus.setEulerAngles({0, 45, 0});
        level.Respwon();
        engine::Transform& expected = level.Startposition.get()->transform();
        EXPECT_NEAR(glm::distance(bus.position(), expected.position()), 0, 1e-4);
        EXPECT_NEAR(glm::distance(bus.eulerAngles(), expected.eulerAngles()), 0, 1e-2);
    }
}

TEST_F(LevelSetupTest, OkPlaysTheOpeningCutSceneOrShowsTheStartEngineButton) {
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "with an opening cut scene" : "without");
        freshRun();
        LevelController& level = openLevel("1,6,1", "DayLevels/Level6");
        engine::GameObject& first = cutScene("Opening");
        engine::GameObject& second = cutScene("Later");
        level.CutScenes = {&first, &second};
        level.isCutSceneOnstart = opening;
        rt.step(2);
        second.setActive(true);
        press("Canvas/StartPanel/Ok");
        EXPECT_FALSE(active("Canvas/StartPanel"));
        EXPECT_EQ(active("Canvas/StartEngine"), !opening);
        EXPECT_EQ(first.activeSelf(), opening);
        EXPECT_EQ(second.activeSelf(), !opening) << "playing cut scene 0 switches the others off";
    }
}

// Every place a level puts a bus (its start, the checkpoints' respawn points, the parking and stop
// poses a bus is frozen on, the race's finishing poses) holds it at the height it rests at on its
// wheels over the road, so that it neither drops onto the road nor stands frozen in the air.
TEST_F(LevelSetupTest, EveryPoseALevelPutsABusOnStandsItOnTheRoad) {
    // a bus's origin over the road as it rests on its wheels (tools/make_buses.py)
    constexpr float kRideHeight = 0.25f;
    open("1,1,1");
    for (const char* pose : {"Start", "Reset", "Pose", "StopPose", "WinnerPose", "RunnerUpPose"}) {
        SCOPED_TRACE(pose);
        int seen = 0;
        for (const auto& o : rt.activeScene().objects()) {
            if (o->name() != pose || !o->getComponentInParent<LevelController>(true)) continue;
            ++seen;
            EXPECT_NEAR(o->transform().position().y, kRideHeight, 0.001) << o->transform().parent()->gameObject().name();
        }
        EXPECT_GT(seen, 0) << "the levels have such poses";
    }
}

// Passengers wait on the pavement at a stop, not sunk into it: they stand on its top (the town's
// kerb height) until they walk down off it to the bus's door.
TEST_F(LevelSetupTest, PassengersWaitOnThePavementsTop) {
    constexpr float kPavement = 0.15f;
    open("1,1,1");
    int seen = 0;
    for (const auto& o : rt.activeScene().objects()) {
        if (!o->getComponent<PassangerMove>() || !o->getComponentInParent<LevelController>(true)) continue;
        ++seen;
        EXPECT_NEAR(o->transform().position().y, kPavement, 0.001) << o->transform().parent()->gameObject().name();
    }
    EXPECT_GT(seen, 0) << "the levels have passengers";
}

} // namespace
} // namespace game::testing
