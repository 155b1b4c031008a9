#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/anim/animator.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/ui_system.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "game/world/Autopilot.h"
#include "render_fixture.h"

namespace coachline {
namespace {

using engine::test::Region;

// A bus stop in the middle of its boarding, driven there by the autopilot, by day and by night.
class BoardingPicture : public engine::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        registerAllComponents();
        engine::Console::setEcho(false);
    }

    // Drives to the level's stop and on into its cut scene until two passengers are on their way.
    void reachBoarding(engine::Runtime& rt, const std::string& start, const std::string& level) {
        engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        engine::UiSystem::of(rt).setScreenSize({kWidth, kHeight});
        std::string error;
        ASSERT_TRUE(game::applyStartArgument(start, error)) << error;
        ASSERT_TRUE(rt.loadSceneNow(game::kGameplayScene));
        game::enableAutopilot(rt);
        rt.runFor(1);
        engine::ads::AdsSdk::of(rt).network().close();
        engine::GameObject* scene = rt.findObject(level + "/StopCutScene");
        ASSERT_NE(scene, nullptr);
        for (int second = 0; second < 90 && !scene->activeInHierarchy(); ++second) rt.runFor(0.5);
        ASSERT_TRUE(scene->activeInHierarchy()) << "the bus never reached the stop";
        rt.runFor(2.6);
    }

    // Pixels that change when the passengers are hidden: how much of them the picture shows.
    int passengerPixels(engine::Runtime& rt, const std::string& level, const engine::Picture& with, const std::string& name) {
        std::vector<engine::GameObject*> shown;
        for (int i = 1; i <= 4; ++i)
            if (engine::GameObject* p = rt.findObject(level + "/Passenger" + std::to_string(i) + "/Passenger"); p && p->activeSelf()) {
                shown.push_back(p);
                p->setActive(false);
            }
        engine::Picture without = render(rt, name + "_without_passengers");
        for (auto* p : shown) p->setActive(true);
        int changed = 0;
        for (size_t i = 0; i + 2 < with.rgba.size(); i += 4)
            changed += std::abs(with.rgba[i] - without.rgba[i]) + std::abs(with.rgba[i + 1] - without.rgba[i + 1]) +
                           std::abs(with.rgba[i + 2] - without.rgba[i + 2]) > 30;
        return changed;
    }

    void expectBoarding(const std::string& start, const std::string& level, const std::string& name) {
        engine::Runtime rt;
        reachBoarding(rt, start, level);
        if (HasFatalFailure()) return;
        auto* door = rt.findObject("Buses/Bus1/Door")->getComponent<engine::Animator>();
        EXPECT_EQ(door->currentState(), "open");
        auto* walker = rt.findObject(level + "/Passenger1/Passenger")->getComponent<engine::Animator>();
        EXPECT_EQ(walker->currentState(), "walking");
        engine::Picture picture = render(rt, name);
        EXPECT_GT(passengerPixels(rt, level, picture, name), 400) << "the passengers are in view of the stop's camera";
    }
};

TEST_F(BoardingPicture, ByDayThePassengersWalkToTheOpenDoor) { expectBoarding("1,2,1", "DayLevels/Level2", "boarding_day"); }

TEST_F(BoardingPicture, ByNightThePassengersWalkToTheOpenDoor) {
    expectBoarding("2,3,1", "NightLevels/Level3", "boarding_night");
}

} // namespace
} // namespace coachline
