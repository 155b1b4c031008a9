#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "render_fixture.h"
#include "tests/engine/core/found.h"

namespace coachline {
namespace {

using engine::test::Region;

// The driving screen of a level, as the windowed game draws it.
class GameplayPicture : public engine::test::RenderTest {
protected:
    std::unique_ptr<engine::Runtime> runtime;

    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        registerAllComponents();
        engine::Console::setEcho(false);
        restart();
    }
    // A new game, as a second launch would be.
    void restart() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        engine::SceneFiles::install(*runtime, COACHLINE_SOURCE_DIR "/assets");
        engine::UiSystem::of(*runtime).setScreenSize({kWidth, kHeight});
    }

    void press(const std::string& path) {
        engine::GameObject* o = runtime->findObject(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<engine::Button>();
        ASSERT_TRUE(b && b->acceptsInput()) << path;
        b->click();
    }

    // Opens the level, closes the first ad and drives off for a moment.
    engine::Picture drive(const std::string& start, const std::string& name) {
        engine::Runtime& rt = *runtime;
        std::string error;
        EXPECT_TRUE(game::applyStartArgument(start, error)) << error;
        EXPECT_TRUE(rt.loadSceneNow(game::kGameplayScene));
        rt.runFor(1.5);
        engine::ads::AdsSdk::of(rt).network().close();
        press("Canvas/StartPanel/Ok");
        rt.step(30);
        press("Canvas/StartEngine");
        rt.runFor(2);
        return render(rt, name);
    }

    // Sky over the road ahead: below the top banner's strip, above the timer and the roofs.
    static Region skyRegion() { return {kWidth / 2 - 30, 52, kWidth / 2 + 30, 62}; }

    Region timerRegion() {
        auto& rect = static_cast<engine::RectTransform&>(engine::test::found(runtime->findObject("Canvas/Timer"), "Canvas/Timer").transform());
        return engine::test::regionOf(rect.screenRect({kWidth, kHeight}), kHeight);
    }
};

bool whiteish(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

TEST_F(GameplayPicture, DayShowsSkyAboveRoadBelowAndTheHudTimer) {
    engine::Picture day = drive("1,1,1", "gameplay_day");
    engine::Vec3 sky = engine::test::meanColor(day, skyRegion());
    EXPECT_GT(sky.z, sky.x + 20) << "the sky is blue";
    // the road under the bus's nose
    engine::Vec3 road = engine::test::meanColor(day, {kWidth / 2 - 60, kHeight - 40, kWidth / 2 - 40, kHeight - 20});
    EXPECT_LT(std::abs(road.x - road.z), 40) << "the road is grey";
    EXPECT_LT(road.x, sky.x + 40);
    // the timer label is drawn in white
    EXPECT_GT(engine::test::countPixels(day, timerRegion(), whiteish), 20);
    // not blank: the lower half holds many different colours
    EXPECT_GT(engine::test::meanLuma(day, {0, 0, kWidth, kHeight}), 40);
}

TEST_F(GameplayPicture, NightIsDarkerThanDay) {
    engine::Picture day = drive("1,1,1", "gameplay_day_again");
    restart();
    engine::Picture night = drive("2,1,1", "gameplay_night");
    Region world{0, kHeight / 4, kWidth, kHeight};
    EXPECT_LT(engine::test::meanLuma(night, world), engine::test::meanLuma(day, world) * 0.7f);
    // the headlight button shows only at night
    EXPECT_TRUE(runtime->findObject("Canvas/Headlights")->activeInHierarchy());
}

} // namespace
} // namespace coachline

namespace coachline {
namespace {

// Levels follow each other in one run (next, restart, racing's day or night draw): the picture
// follows the environment that is loaded now, not the one drawn before.
TEST_F(GameplayPicture, ADayLevelAfterANightLevelInTheSameRunIsDrawnByDay) {
    engine::Picture night = drive("2,1,1", "gameplay_night_first");
    engine::Picture day = drive("1,1,1", "gameplay_day_after_night");
    Region world{0, kHeight / 4, kWidth, kHeight};
    EXPECT_GT(engine::test::meanLuma(day, world), engine::test::meanLuma(night, world) * 1.4f);
    engine::Vec3 sky = engine::test::meanColor(day, skyRegion());
    EXPECT_GT(sky.z, 150) << "a day sky";
}

} // namespace
} // namespace coachline

namespace coachline {
namespace {

// Full speed with the wheel hard over either way: the bus stays in the middle of the picture and
// the camera within its lag of straight behind, never looking at the bus's side.
TEST_F(GameplayPicture, SteeringHardEitherWayShowsTheBusFromBehind) {
    for (const char* key : {"left", "right"}) {
        SCOPED_TRACE(key);
        restart();
        engine::Picture straight = drive("1,1,1", std::string("gameplay_before_") + key);
        engine::Runtime& rt = *runtime;
        auto& input = engine::Input::of(rt);
        input.pressKey("up");
        input.pressKey(key);
        rt.runFor(2.5);
        engine::Picture turning = render(rt, std::string("gameplay_steering_") + key);
        input.releaseAll();

        engine::GameObject& cam = engine::test::found(rt.findObject("ChaseCamera"), "ChaseCamera");
        auto* chase = cam.getComponent<engine::ChaseCamera>();
        ASSERT_TRUE(chase && chase->target);
        const engine::Transform& bus = chase->target->transform();
        engine::Vec3 toCamera = cam.transform().position() - bus.position();
        engine::Vec2 flat = glm::normalize(engine::Vec2(toCamera.x, toCamera.z));
        engine::Vec2 behind = -glm::normalize(engine::Vec2(bus.forward().x, bus.forward().z));
        EXPECT_GT(glm::dot(flat, behind), std::cos(glm::radians(chase->maxYawLag + 1))) << "seen from behind";
        // the bus's back fills the lower middle of the picture as it did on the straight
        Region middle{kWidth / 2 - 40, kHeight / 2 + 40, kWidth / 2 + 40, kHeight / 2 + 120};
        engine::Vec3 before = engine::test::meanColor(straight, middle);
        engine::Vec3 now = engine::test::meanColor(turning, middle);
        EXPECT_LT(glm::length(before - now), 60) << "the same bus body under the camera's aim";
    }
}

} // namespace
} // namespace coachline
