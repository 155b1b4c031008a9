#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/anim/animator.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/rect_transform.h"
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

    // Drives to the level's stop and on into its cut scene, `seconds` after it began (by default
    // until two passengers are on their way).
    void reachBoarding(engine::Runtime& rt, const std::string& start, const std::string& level, double seconds = 2.6) {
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
        for (int frame = 0; frame < 90 * 60 && !scene->activeInHierarchy(); ++frame) rt.step(1);
        ASSERT_TRUE(scene->activeInHierarchy()) << "the bus never reached the stop";
        rt.runFor(seconds);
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

// WCAG's relative luminance of an sRGB pixel, 0 (black) to 1 (white).
double luminance(const uint8_t* p) {
    auto linear = [](uint8_t c) {
        double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The stop's first subtitle line, a moment after it began: white on the black bar at full
// strength, by day and by night, with the contrast of the most readable kind of text (7:1 and
// more; black on white is 21:1).
TEST_F(BoardingPicture, SubtitlesReadWhiteOnTheirBlackBar) {
    struct Case {
        const char* start;
        const char* level;
        const char* name;
    };
    for (const Case& c : {Case{"1,2,1", "DayLevels/Level2", "subtitle_day"}, Case{"2,3,1", "NightLevels/Level3", "subtitle_night"}}) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt;
        // the line starts 0.4 s into the cut scene
        reachBoarding(rt, c.start, c.level, 0.6);
        if (HasFatalFailure()) return;
        engine::GameObject* label = rt.findObject("Canvas/CutSceneCanvas/Subtitle");
        ASSERT_TRUE(label && label->activeInHierarchy());
        engine::Picture picture = render(rt, c.name);
        auto& bar = static_cast<engine::RectTransform&>(rt.findObject("Canvas/CutSceneCanvas/BottomBar")->transform());
        Region r = engine::test::regionOf(bar.screenRect({kWidth, kHeight}), kHeight);
        std::vector<double> shades;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) shades.push_back(luminance(&picture.rgba[static_cast<size_t>((y * kWidth + x) * 4)]));
        ASSERT_FALSE(shades.empty());
        std::sort(shades.begin(), shades.end());
        double background = shades[shades.size() / 2], text = shades.back();
        int glyphs = static_cast<int>(std::count_if(shades.begin(), shades.end(), [](double l) { return l > 0.5; }));
        EXPECT_GT(glyphs, 300) << "a line of text is on the bar";
        EXPECT_GT(text, 0.9) << "the text is white, not grey";
        EXPECT_GT((text + 0.05) / (background + 0.05), 7.0) << "text " << text << " on " << background;
    }
}

TEST_F(BoardingPicture, ByDayThePassengersWalkToTheOpenDoor) { expectBoarding("1,2,1", "DayLevels/Level2", "boarding_day"); }

TEST_F(BoardingPicture, ByNightThePassengersWalkToTheOpenDoor) {
    expectBoarding("2,3,1", "NightLevels/Level3", "boarding_night");
}

} // namespace
} // namespace coachline
