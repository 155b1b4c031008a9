/*
 * Renders towns offscreen from a camera placed behind an imagined bus, saves each picture as a PNG
 * and judges it by average colours and pixel counts, not by comparison with a stored image. A
 * picture comes either from a town and light set up in code or from a scene loaded by build index,
 * and both ways end in the same camera and draw step. The window and renderer are shared by the
 * suite, while each picture has a runtime of its own. The sampled areas suit this camera position
 * and picture size, so a change to either means choosing them again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/anim/anim_components.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/light.h"
#include "engine/platform/material.h"
#include "engine/platform/platform_components.h"
#include "engine/platform/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/scene_io/scene_files.h"
#include "engine/timeline/timeline_components.h"
#include "engine/ui/ui.h"
#include "game/environment/environment_components.h"
#include "game/town/town_components.h"
#include "game/world/world_components.h"
#include "town_fixture.h"
#include "tests/engine/render/offscreen.h"

namespace game::test {
namespace {

// Some areas and limits below are plain pixel numbers, such as the 90 rows searched for stars or
// the 200 warm pixels, and do not scale with this size.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

// The town from behind a bus leaving the depot, as the chase camera sees it, by day and by night.
class TownPicture : public ::testing::Test {
public:
    // Runs once for the suite. A failure is kept in the error strings and reported by SetUp for
    // each test.
    static void SetUpTestSuite() {
        engine::test::openOffscreen(kWidth, kHeight, window_, renderer_, windowError_, rendererError_);
    }
    // The renderer goes first, while the window with its OpenGL context still exists.
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }

protected:
    void SetUp() override {
        // A machine that cannot open a context skips the test, but a window without a renderer
        // counts as a failure.
        if (!window_) GTEST_SKIP() << "no OpenGL context can be made here: " << windowError_;
        ASSERT_TRUE(renderer_) << rendererError_;
    }

    // A chase view from behind and above a bus in the lane of the road in front of the depot.
    static engine::Picture shoot(bool night, const std::string& name) {
        // Both settings have to be made in this callback, because the town is already built when
        // the fixture's constructor returns.
        TownFixture f([&](TownBuilder& t) {
            t.night = night;
            t.busStops = {{-80, 0, -47}, {80, 0, -33}, {-47, 0, 80}, {127, 0, 0}};
        });
        auto& scene = f.root->scene();
        auto& settings = f.rt.service<engine::RenderSettings>();
        auto sky = std::make_shared<engine::Material>(night ? "materials/night_sky.json" : "materials/day_sky.json");
        GameObject& sun = scene.createObject(night ? "Moon" : "Sun");
        auto& light = sun.addComponent<engine::Light>();
        if (night) {
            sky->setColor("_TopColor", {0.02f, 0.03f, 0.10f, 1});
            sky->setColor("_HorizonColor", {0.08f, 0.10f, 0.22f, 1});
            sky->setFloat("_Clouds", 0);
            sky->setFloat("_Stars", 1);
            settings.ambientLight = {0.10f, 0.11f, 0.18f, 1};
            light.color = {0.45f, 0.52f, 0.8f, 1};
            light.intensity = 0.3f;
        } else {
            // The day branch leaves the light's colour and `_Stars` as the new light and the day
            // material have them.
            sky->setColor("_TopColor", {0.22f, 0.47f, 0.90f, 1});
            sky->setColor("_HorizonColor", {0.72f, 0.85f, 0.98f, 1});
            sky->setFloat("_Clouds", 0.5f);
            settings.ambientLight = {0.50f, 0.52f, 0.58f, 1};
            light.intensity = 0.85f;
        }
        settings.skybox = sky;
        // The same angles by day and by night, so the two pictures differ in colour and strength
        // of light but not in its direction.
        sun.transform().setEulerAngles({50, -35, 0});

        return drawFromBus(f.rt, *f.town, name);
    }

    // The real environment scene of that build index (3 day, 4 night), with what its own
    // lighting object gives the sky and the ambient light.
    static engine::Picture shootEnvironment(int buildIndex, const std::string& name) {
        engine::Runtime rt;
        // Component types are registered before the scene is loaded, because loading has to create
        // objects that carry them.
        engine::registerGraphicsComponents();
        engine::registerPlatformComponents();
        engine::registerAnimComponents();
        engine::registerTimelineComponents();
        engine::registerUiComponents();
        registerTownComponents();
        registerEnvironmentComponents();
        registerWorldComponents(); // the buses of the environment's cut scenes
        engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        EXPECT_TRUE(rt.loadSceneNow(buildIndex)) << "environment scene " << buildIndex;
        auto* town = rt.findObjectOfType<TownBuilder>();
        // EXPECT and a plain return, since googletest's ASSERT macros only work in functions
        // returning void. The caller recognises the failure by the empty picture.
        EXPECT_NE(town, nullptr);
        if (!town) return {};
        return drawFromBus(rt, *town, name);
    }

    // A chase view from behind and above a bus heading west along a road between two rows of
    // blocks, in its lane; saved as an artifact.
    static engine::Picture drawFromBus(engine::Runtime& rt, const TownBuilder& town, const std::string& name) {
        RoadNetwork net = town.network();
        // Only a point, no bus is created here. Traffic keeps right, so heading west it runs on
        // the +z side of the centre line and the lane offset is added; heading east it would be
        // subtracted.
        Vec3 bus = net.junction(4, 1) + Vec3(-22, 0, net.laneOffset(0));
        GameObject& cam = rt.activeScene().createObject("ChaseCamera");
        auto& camera = cam.addComponent<engine::Camera>();
        camera.farClipPlane = 900;
        camera.fieldOfView = 55;
        // East of the bus point, looking west along the road. With 12 degrees of downward pitch
        // the line of sight drops about 3 over the 14 units, so it passes some 3.5 above the bus
        // point.
        cam.transform().setPosition(bus + Vec3(14, 6.5f, 0));
        cam.transform().setEulerAngles({12, -90, 0});
        // The town picks its lit lamps by their distance to the camera during a step, so one has
        // to run after the camera is in place and before the draw.
        rt.step(1);

        renderer_->draw(rt, kWidth, kHeight);
        engine::Picture p = engine::readFramebuffer(kWidth, kHeight);
        std::filesystem::path dir = std::filesystem::path(COACHLINE_BINARY_DIR) / "artifacts" / "town";
        std::filesystem::create_directories(dir);
        std::string error;
        // The name is the only thing that keeps pictures apart in this directory; a second one
        // with the same name takes the same path.
        std::string file = (dir / (name + ".png")).string();
        EXPECT_TRUE(engine::writePng(p, file, error)) << error;
        std::cout << "picture: " << file << "\n";
        return p;
    }

    using GameObject = engine::GameObject;
    using Vec3 = engine::Vec3;

private:
    // Static because googletest makes a new fixture object for each test, while the context has to
    // last for the whole suite.
    static std::unique_ptr<engine::Window> window_;
    static std::unique_ptr<engine::Renderer> renderer_;
    static std::string windowError_;
    static std::string rendererError_;
};

std::unique_ptr<engine::Window> TownPicture::window_;
std::unique_ptr<engine::Renderer> TownPicture::renderer_;
std::string TownPicture::windowError_;
std::string TownPicture::rendererError_;

struct Rgb {
    float r = 0, g = 0, b = 0;
    // The weights add up to 1, so the result stays on the same 0 to 255 scale as the channels.
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// x1 and y1 are exclusive. The area must hold at least one pixel, because the sums are divided by
// the number of pixels visited.
Rgb mean(const engine::Picture& p, int x0, int y0, int x1, int y1) {
    Rgb sum;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* c = p.at(x, y);
            sum.r += c[0];
            sum.g += c[1];
            sum.b += c[2];
        }
    return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
int count(const engine::Picture& p, bool (*test)(const uint8_t*)) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += test(p.at(x, y)) ? 1 : 0;
    return n;
}

TEST_F(TownPicture, ByDayABlueSkyOverVariedBuildingsAndByNightADarkTownWithGlowingLamps) {
    engine::Picture day = shoot(false, "town_day");
    engine::Picture night = shoot(true, "town_night");

    // Columns 440 to 519 and rows 2 to 19, a small patch at the top centre where the street leaves
    // the sky open.
    Rgb daySky = mean(day, kWidth / 2 - 40, 2, kWidth / 2 + 40, 20);
    EXPECT_GT(daySky.b, daySky.r + 40) << "the top of the picture is sky blue";
    // Rows 500 to 529 at the bottom centre, the piece of road nearest to the camera.
    Rgb road = mean(day, kWidth / 2 - 30, kHeight - 40, kWidth / 2 + 30, kHeight - 10);
    EXPECT_LT(road.luma(), 110) << "dark asphalt ahead of the camera";
    EXPECT_NEAR(road.r, road.b, 25) << "grey asphalt";
    // Many different facade colours: the buildings are not all one tone.
    int pastel = count(day, [](const uint8_t* c) { return c[0] > 150 && c[1] > 120 && std::abs(int(c[0]) - int(c[2])) > 30; });
    // One percent of the picture, which is 5184 pixels of 518400.
    EXPECT_GT(pastel, kWidth * kHeight / 100);

    Rgb nightSky = mean(night, kWidth / 2 - 40, 2, kWidth / 2 + 40, 20);
    // Measured against the day picture, so the check is about the contrast between the two and not
    // about one fixed brightness.
    EXPECT_LT(nightSky.luma(), daySky.luma() * 0.3f);
    EXPECT_LT(mean(night, 0, 0, kWidth, kHeight).luma(), mean(day, 0, 0, kWidth, kHeight).luma() * 0.5f);
    // The upper limit on blue keeps white and bluish highlights out of the count.
    int warm = count(night, [](const uint8_t* c) { return c[0] > 200 && c[1] > 150 && c[2] < 170; });
    EXPECT_GT(warm, 200) << "lamp heads and lit windows glow warm";
}

// Bright points on a dark sky in the open sky above the right-hand side of the street (the left
// has buildings reaching the top of the picture).
int stars(const engine::Picture& p) {
    int n = 0;
    // The margin of 2 on the top and right keeps the neighbours read below inside the picture: the
    // last column is 957, and 957 + 2 is the last valid one.
    for (int y = 2; y < 90; ++y)
        for (int x = p.width / 2 - 80; x < p.width - 2; ++x) {
            auto luma = [&](int px, int py) {
                const uint8_t* c = p.at(px, py);
                return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
            };
            // Neighbours two pixels away instead of one, so that a star spread over adjoining
            // pixels does not brighten its own background.
            float around = (luma(x - 2, y) + luma(x + 2, y) + luma(x, y - 2) + luma(x, y + 2)) / 4;
            // With surroundings of 20 a pixel needs more than 80 to count. Inside a lit window the
            // surroundings are themselves above 50, so it is left out. Pixels are counted, so a
            // large star can add more than one.
            n += around < 50 && luma(x, y) > around + 60 ? 1 : 0;
        }
    return n;
}

TEST_F(TownPicture, TheEnvironmentScenesBringTheirOwnSkyADarkStarryOneAtNight) {
    engine::Picture day = shootEnvironment(3, "environment_day");
    engine::Picture night = shootEnvironment(4, "environment_night");
    // shootEnvironment gives an empty picture when the scene has no town, and the sampling below
    // would then read pixels that do not exist.
    ASSERT_FALSE(day.rgba.empty());
    ASSERT_FALSE(night.rgba.empty());

    // The right half only, since buildings on the left reach the top of the picture.
    Rgb daySky = mean(day, kWidth / 2, 2, kWidth, 30);
    EXPECT_GT(daySky.b, daySky.r + 40) << "the day sky stays blue";
    EXPECT_GT(daySky.luma(), 120) << "and bright";
    EXPECT_EQ(stars(day), 0) << "no stars by day";

    Rgb nightSky = mean(night, kWidth / 2, 2, kWidth, 30);
    // A fixed limit in place of a ratio to the day, so a scene whose day sky is very bright cannot
    // excuse a night sky that is too light.
    EXPECT_LT(nightSky.luma(), 40) << "the night sky is dark";
    EXPECT_GT(nightSky.b, nightSky.r + 8) << "dark blue, not grey";
    EXPECT_GT(stars(night), 3) << "stars show over the town";
    EXPECT_LT(mean(night, 0, 0, kWidth, kHeight).luma(), mean(day, 0, 0, kWidth, kHeight).luma() * 0.4f);
}

} // namespace
} // namespace game::test
