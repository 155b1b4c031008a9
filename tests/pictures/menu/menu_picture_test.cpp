/*
 * Opens the real menu scene, clicks through it and judges each screen by the pixels read back
 * after drawing. One window and renderer serve the whole suite, while each test gets its own
 * runtime with preferences kept in memory, so what one test changes there does not reach the next.
 * A test presses its way to a screen, takes a shot, which also saves a PNG, and measures regions
 * of that picture. The presses have to follow the order of the menus, because a button that does
 * not accept input fails the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/network_reachability.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/state/numbering.h"
#include "tests/engine/render/offscreen.h"

namespace coachline {
namespace {

// Used both as the size drawn and as the UI's screen size, so a UI unit is one picture pixel.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Half-open: column x1 and row y1 lie just outside. Rows count from the top.
struct Region {
    int x0, y0, x1, y1;
};

// Share of the region's pixels that differ clearly from the region's mean colour: text and
// shapes on a plain panel.
float detail(const engine::Picture& p, Region r) {
    // Two passes: the mean colour has to be known before a pixel can be compared with it.
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += p.at(x, y)[c];
    int differing = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // The distance is summed over the three channels. On a mean of 40, 40, 40 a white
            // pixel scores 3 × 215 = 645 and counts; one that is 30 off in each channel scores
            // exactly 90 and does not.
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(p.at(x, y)[c] - static_cast<int>(sum[c] / n));
            differing += d > 90;
        }
    // An empty region gives 0/0, which is not a number, so an EXPECT_GT on it fails.
    return static_cast<float>(differing) / static_cast<float>(n);
}

// The region a UI object covers, in picture pixels (top-left origin).
Region regionOf(engine::Runtime& rt, const std::string& path) {
    engine::GameObject* o = rt.findObject(path);
    EXPECT_NE(o, nullptr) << path;
    // An ASSERT cannot be used in a function that returns a value. The single pixel equals its own
    // mean, so its detail is 0 and the caller's check fails too.
    if (!o) return {0, 0, 1, 1};
    auto r = static_cast<engine::RectTransform&>(o->transform()).screenRect({kWidth, kHeight});
    // Parts beyond the screen are cut off, which keeps Picture::at within the picture.
    auto clampX = [](float v) { return std::clamp(static_cast<int>(v), 0, kWidth); };
    auto clampY = [](float v) { return std::clamp(static_cast<int>(v), 0, kHeight); };
    // UI rectangles have y going up and pictures have rows going down, so the upper edge becomes
    // the first row: y from 600 to 660 covers rows 60 to 120.
    return {clampX(r.min.x), clampY(kHeight - r.max().y), clampX(r.max().x), clampY(kHeight - r.min.y)};
}

// The menus as a player sees them: the real menu scene with the day environment behind the garage,
// offline so that no ad covers them.
class MenuPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::test::openOffscreen(kWidth, kHeight, window_, renderer_, error_, error_);
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window it draws with still exists.
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        // Skipping here also keeps the test body from running, so the tests may use renderer_
        // unchecked.
        if (!window_ || !renderer_) GTEST_SKIP() << "no OpenGL context can be made here: " << error_;
        registerAllComponents();
        engine::Console::setEcho(false);
        rt = std::make_unique<engine::Runtime>();
        // Preferences and reachability are set before the scene loads, so its start-up code
        // already finds them.
        engine::Prefs::use(*rt, engine::PrefStore::inMemory());
        engine::SceneFiles::install(*rt, COACHLINE_SOURCE_DIR "/assets");
        rt->service<engine::NetworkReachability>().setReachable(false);
        engine::UiSystem::of(*rt).setScreenSize({kWidth, kHeight});
        ASSERT_TRUE(rt->loadSceneNow(game::kMenuScene));
        rt->runFor(0.5);
    }

    // A failed ASSERT leaves only this helper; the test goes on after it. The click goes straight
    // to the button, whatever may be drawn over it.
    void press(const std::string& path) {
        engine::GameObject* o = rt->findObject(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<engine::Button>();
        ASSERT_TRUE(b && b->acceptsInput()) << path;
        b->click();
    }
    // Draws the state as it stands, without advancing the runtime: let time pass before calling it
    // if something is still moving.
    engine::Picture shot(const std::string& name) {
        renderer_->draw(*rt, kWidth, kHeight);
        engine::Picture p = engine::readFramebuffer(kWidth, kHeight);
        std::filesystem::path dir = std::filesystem::path(COACHLINE_BINARY_DIR) / "artifacts" / "menus";
        std::filesystem::create_directories(dir);
        std::string error;
        // A picture that cannot be saved fails the test but is still returned for measuring.
        EXPECT_TRUE(engine::writePng(p, (dir / (name + ".png")).string(), error)) << error;
        std::cout << "picture: " << (dir / (name + ".png")).string() << "\n";
        return p;
    }

    std::unique_ptr<engine::Runtime> rt;
    // Static, because SetUpTestSuite fills them before the first fixture object exists.
    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<engine::Renderer> renderer_;
    static inline std::string error_;
};

TEST_F(MenuPicture, TheMainMenuShowsItsTitleAndEveryButtonsLabel) {
    engine::Picture p = shot("main_menu");
    for (const char* path : {"Canvas/MainMenuPanel/Title", "Canvas/MainMenuPanel/Play", "Canvas/MainMenuPanel/RateUs",
                             "Canvas/MainMenuPanel/MoreGames", "Canvas/MainMenuPanel/Privacy"})
        EXPECT_GT(detail(p, regionOf(*rt, path)), 0.02f) << path << " shows its text";
}

TEST_F(MenuPicture, ModeSelectionShowsThreeModesWithRacingLocked) {
    press("Canvas/MainMenuPanel/Play");
    engine::Picture p = shot("mode_selection");
    for (const char* path : {"Canvas/ModeSelection/Title", "Canvas/ModeSelection/CareerDay", "Canvas/ModeSelection/CareerNight",
                             "Canvas/ModeSelection/RacingLocked/Lock", "Canvas/ModeSelection/RacingLocked/WatchAd"})
        EXPECT_GT(detail(p, regionOf(*rt, path)), 0.04f) << path;
}

// Each bus in the garage: it fills the middle of the view in front of the town, and no two look
// alike there.
TEST_F(MenuPicture, TheGarageShowsEachOfTheSixBusesDifferently) {
    press("Canvas/MainMenuPanel/Play");
    press("Canvas/ModeSelection/CareerDay");
    std::vector<engine::Picture> buses;
    // 500 by 250 pixels, a little above the centre of the screen.
    const Region middle{kWidth / 2 - 250, kHeight / 2 - 150, kWidth / 2 + 250, kHeight / 2 + 100};
    for (int bus = 1; bus <= 6; ++bus) {
        rt->runFor(2.5);
        buses.push_back(shot("garage_bus_" + std::to_string(bus)));
        EXPECT_GT(detail(buses.back(), middle), 0.05f) << "bus " << bus << " stands in the middle";
        EXPECT_GT(detail(buses.back(), regionOf(*rt, "Canvas/CharcterPanel/Bus" + std::to_string(bus) + "Properties")), 0.04f)
            << "bus " << bus << "'s name and bars";
        // Pressed after the sixth bus as well, so Next must accept input there too.
        press("Canvas/CharcterPanel/Next");
    }
    // Every pair is compared once: 15 pairs for six buses.
    for (size_t a = 0; a < buses.size(); ++a)
        for (size_t b = a + 1; b < buses.size(); ++b) {
            // Every second pixel both ways is enough here. The sum covers three channels, so a
            // limit of 20 means about 7 per channel on average.
            double diff = 0;
            int n = 0;
            for (int y = middle.y0; y < middle.y1; y += 2)
                for (int x = middle.x0; x < middle.x1; x += 2, ++n)
                    for (int c = 0; c < 3; ++c) diff += std::abs(buses[a].at(x, y)[c] - buses[b].at(x, y)[c]);
            EXPECT_GT(diff / n, 20) << "buses " << a + 1 << " and " << b + 1 << " look alike";
        }
}

TEST_F(MenuPicture, TheLevelListShowsElevenNumberedButtons) {
    press("Canvas/MainMenuPanel/Play");
    press("Canvas/ModeSelection/CareerDay");
    // The first bus has to be owned with the empty preferences, or this button takes no input.
    press("Canvas/CharcterPanel/Bus1Properties/Owned/Play");
    rt->runFor(0.5);
    engine::Picture p = shot("level_list");
    EXPECT_GT(detail(p, regionOf(*rt, "Canvas/LevelPanel/Level1")), 0.02f);
    // Only level 1 is open at the start; the others are looked up by their locked buttons.
    for (int level = 2; level <= 11; ++level)
        EXPECT_GT(detail(p, regionOf(*rt, "Canvas/LevelPanel/Level" + std::to_string(level) + "Locked")), 0.04f) << level;
}

} // namespace
} // namespace coachline
