/*
 * Starts the first level, sets one thing moving at a time and compares pictures drawn at chosen
 * moments. SetUp brings each test to the same point, with the engine started, and the tests then
 * move time on with step and runFor. Their waits add up, so changing one shifts every later
 * picture in that test. Positions come from the UI's rectangles and are turned into picture
 * regions before pixels are read.
 */
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/graphics/gizmos.h"
#include "engine/platform/network_reachability.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/level/GamePlay.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "game/ui/CurrencyTweener.h"
#include "render_fixture.h"
#include "tests/engine/core/found.h"

namespace coachline {
namespace {

using engine::test::Region;

// The gameplay scene's panels, coins and fade in motion, drawn as the windowed game draws them.
// Offline, so that no ad covers what is being looked at.
class MotionPicture : public engine::test::RenderTest {
protected:
    std::unique_ptr<engine::Runtime> runtime;

    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // again here.
        if (IsSkipped()) return;
        registerAllComponents();
        engine::Console::setEcho(false);
        runtime = std::make_unique<engine::Runtime>();
        engine::SceneFiles::install(*runtime, COACHLINE_SOURCE_DIR "/assets");
        engine::UiSystem::of(*runtime).setScreenSize({kWidth, kHeight});
        // Set before the scene loads, so that no ad is fetched at its start.
        runtime->service<engine::NetworkReachability>().setReachable(false);
        std::string error;
        // Chooses the level to open, so it has to come before the scene is loaded.
        ASSERT_TRUE(game::applyStartArgument("1,1,1", error)) << error;
        ASSERT_TRUE(runtime->loadSceneNow(game::kGameplayScene));
        runtime->runFor(1.5);
        // The start panel is answered before the engine button is pressed, with 30 frames between
        // for the screen to change; press() fails on a button that is not ready.
        press("Canvas/StartPanel/Ok");
        runtime->step(30);
        press("Canvas/StartEngine");
        runtime->runFor(1);
    }

    void press(const std::string& path) {
        engine::GameObject* o = runtime->findObject(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<engine::Button>();
        ASSERT_TRUE(b && b->acceptsInput()) << path;
        b->click();
    }
    // The cast is unchecked: the path must name a UI object.
    engine::RectTransform& rect(const std::string& path) {
        return static_cast<engine::RectTransform&>(engine::test::found(runtime->findObject(path), path).transform());
    }
    Region regionOf(const std::string& path) {
        return engine::test::regionOf(rect(path).screenRect({kWidth, kHeight}), kHeight);
    }
    // In UI coordinates, with y going up. Compare it with other screen rectangles, not with
    // picture rows.
    engine::Vec2 centre(const std::string& path) { return rect(path).screenRect({kWidth, kHeight}).center(); }
    game::GamePlay& gameplay() { return engine::test::found(runtime->findObjectOfType<game::GamePlay>(), "GamePlay"); }
};

// The low blue keeps out white text and pale sky: 255, 200, 40 passes and 255, 255, 255 does not.
bool goldish(const uint8_t* p) { return p[0] > 180 && p[1] > 120 && p[2] < 90; }

TEST_F(MotionPicture, TheCompletePanelSlidesInAndComesToRestWhereTheSceneHasIt) {
    gameplay().winGame();
    // One frame, so that the first picture has the panel near the beginning of its slide.
    runtime->step();
    engine::Picture first = render(*runtime, "motion_complete_first_frame");
    runtime->runFor(0.5);
    engine::Picture half = render(*runtime, "motion_complete_half_second");
    runtime->runFor(0.5);
    engine::Picture rest = render(*runtime, "motion_complete_at_rest");
    runtime->runFor(0.3);
    engine::Picture later = render(*runtime, "motion_complete_later");

    const Region middle{kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4};
    EXPECT_GT(engine::test::difference(first, half, middle), 8) << "the panel moved between its first frame and 0.5 s";
    // Compared exactly: the slide has to end on its target, not just close to it.
    EXPECT_EQ(rect("Canvas/LevelCompletePanel").anchoredPosition(), engine::Vec2(0, 0));
    // Measured after the slide, because the button moves with its panel. The same region is then
    // looked up in the first frame, where the button has not arrived yet.
    const Region next = regionOf("Canvas/LevelCompletePanel/Next");
    EXPECT_LT(engine::test::difference(rest, later, next), 1) << "at rest once the slide is over";
    EXPECT_GT(engine::test::difference(first, rest, next), 8) << "the next button came in with the panel";
}

TEST_F(MotionPicture, ACoinIsOnItsWayFromTheRewardToTheCounterHalfwayThroughItsFlight) {
    gameplay().winGame();
    // A tenth of a second past the offer's opening.
    runtime->runFor(0.6);
    // The doubling offer comes up over the panel half a second in; this player declines it.
    engine::GameObject* noThanks = nullptr;
    // Searched by name through all the buttons; if several share it, the last one found is taken.
    for (engine::Button* b : runtime->findObjectsOfType<engine::Button>())
        if (b->gameObject().name() == "NoThanksButton") noThanks = &b->gameObject();
    ASSERT_NE(noThanks, nullptr);
    noThanks->getComponent<engine::Button>()->click();
    // The flight starts a second after the panel opens and lasts a quarter to half a second.
    runtime->runFor(0.4 + 0.1);
    // 0.6 + 0.5 = 1.1 s since the win, so 0.1 s into the flight: a fifth to two fifths of its
    // length.
    auto& flight = engine::test::found(runtime->findObjectOfType<game::CurrencyTweener>(), "CurrencyTweener");
    ASSERT_FALSE(flight.coins().empty());
    const engine::Vec2 from = centre("Canvas/LevelCompletePanel/CoinFlight");
    const engine::Vec2 to = centre("Canvas/Coins/Icon");
    // Held by reference and read again after the flight, so the coin object has to outlive its
    // landing.
    engine::RectTransform& coin = *flight.coins().front().get();
    // Taken before drawing, so that the pixels are counted where the coin was at that moment.
    const engine::Rect at = coin.screenRect({kWidth, kHeight});
    engine::Picture mid = render(*runtime, "motion_coin_in_flight");
    const engine::Vec2 c = at.center();
    // Each axis must lie at least 5 pixels inside the two ends, whichever is larger. The ends
    // therefore have to be more than 10 pixels apart both ways, or no position could pass.
    for (int axis : {0, 1}) {
        EXPECT_GT(c[axis], std::min(from[axis], to[axis]) + 5) << "axis " << axis;
        EXPECT_LT(c[axis], std::max(from[axis], to[axis]) - 5) << "axis " << axis;
    }
    EXPECT_GT(engine::test::countPixels(mid, engine::test::regionOf(at, kHeight), goldish), 10) << "and drawn there";
    // Longer than what is left of even a half-second flight.
    runtime->runFor(1);
    EXPECT_LT(glm::distance(coin.screenRect({kWidth, kHeight}).center(), to), 1.0f) << "it lands on the counter's coin, beside the value";
}

TEST_F(MotionPicture, TheFadeOverlayIsOpaqueInTheMiddleOfItsFade) {
    const Region middle{kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4};
    engine::Picture before = render(*runtime, "motion_fade_before");
    // If the scene were dark already, the check in the middle of the fade would prove nothing.
    ASSERT_GT(engine::test::meanLuma(before, middle), 30);
    gameplay().activeFaidinout(true);
    // A quarter of a second reaches the dark middle; 0.3 s more, 0.55 s in all, is past the end.
    runtime->runFor(0.25);
    engine::Picture dark = render(*runtime, "motion_fade_middle");
    EXPECT_LT(engine::test::meanLuma(dark, middle), 3);
    runtime->runFor(0.3);
    engine::Picture after = render(*runtime, "motion_fade_after");
    EXPECT_GT(engine::test::meanLuma(after, middle), 30);
    // The overlay is looked up while inactive, so findObject has to return inactive objects too.
    EXPECT_FALSE(runtime->findObject("Canvas/FadeOverlay")->activeSelf()) << "it hides itself again";
}

// The desktop build's debug view (F3): the markers of the level's starts, checkpoints, stops and
// finish are drawn over the picture, and only then.
TEST_F(MotionPicture, TheDebugViewDrawsTheLevelsMarkers) {
    std::vector<engine::Gizmos::Sphere> markers;
    // The list is asked for while the view is still hidden: visibility governs the drawing, not
    // the collecting.
    engine::Gizmos::of(*runtime).spheres(markers);
    EXPECT_GT(markers.size(), 3u);
    engine::Picture plain = render(*runtime, "debug_view_off");
    engine::Gizmos::of(*runtime).setVisible(true);
    // No time passes between the three pictures, so the markers are what sets them apart.
    engine::Picture marked = render(*runtime, "debug_view_on");
    // The limit is small because the difference is taken over the whole picture, of which the
    // markers cover little.
    EXPECT_GT(engine::test::difference(plain, marked, {0, 0, kWidth, kHeight}), 0.004f);
    engine::Gizmos::of(*runtime).setVisible(false);
    engine::Picture again = render(*runtime, "debug_view_off_again");
    EXPECT_LT(engine::test::difference(plain, again, {0, 0, kWidth, kHeight}), 0.001f);
}

} // namespace
} // namespace coachline
