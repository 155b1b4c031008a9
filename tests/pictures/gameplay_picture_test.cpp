#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/minimap.h"
#include "engine/graphics/shape.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/path_follower.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/state/GameManager.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "game/world/PlayerController.h"
#include "game/world/VehicleLamps.h"
#include "render_fixture.h"
#include "tests/engine/core/found.h"

namespace coachline {
namespace {

using engine::test::Region;

// The driving screen of a level, as the windowed game draws it.
class GameplayPicture : public engine::test::RenderTest {
protected:
    std::unique_ptr<engine::Runtime> runtime;
    engine::SceneFiles* files = nullptr; // of the current runtime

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
        files = &engine::SceneFiles::install(*runtime, COACHLINE_SOURCE_DIR "/assets");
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

// Mean brightness of what lies round a white label in a region: its pixels that are not white.
float groundLuma(const engine::Picture& p, Region r) {
    float sum = 0;
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* c = p.at(x, y);
            if (whiteish(c)) continue;
            sum += 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
            ++count;
        }
    return count ? sum / static_cast<float>(count) : 0;
}

TEST_F(GameplayPicture, DayShowsSkyAboveRoadBelowAndTheHudTimer) {
    engine::Picture day = drive("1,1,1", "gameplay_day");
    engine::Vec3 sky = engine::test::meanColor(day, skyRegion());
    EXPECT_GT(sky.z, sky.x + 20) << "the sky is blue";
    // the road under the bus's nose
    engine::Vec3 road = engine::test::meanColor(day, {kWidth / 2 - 60, kHeight - 40, kWidth / 2 - 40, kHeight - 20});
    EXPECT_LT(std::abs(road.x - road.z), 40) << "the road is grey";
    EXPECT_LT(road.x, sky.x + 40);
    // the timer label is drawn in white, on a ground darker than the sky it stands in front of
    EXPECT_GT(engine::test::countPixels(day, timerRegion(), whiteish), 20);
    EXPECT_LT(groundLuma(day, timerRegion()), engine::test::meanLuma(day, skyRegion()) * 0.7f);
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

namespace coachline {
namespace {

// Where a world point is drawn in a picture region that shows a camera's whole view.
struct Projection {
    engine::Mat4 viewProjection;
    Region area;

    static Projection of(const engine::Camera& camera, Region area) {
        float aspect = static_cast<float>(area.x1 - area.x0) / static_cast<float>(area.y1 - area.y0);
        return {camera.projectionMatrix(aspect) * camera.viewMatrix(), area};
    }
    // A square of `half` pixels either side of the point.
    Region around(const engine::Vec3& world, int half) const {
        engine::Vec4 clip = viewProjection * engine::Vec4(world, 1);
        engine::Vec2 ndc = engine::Vec2(clip) / clip.w;
        int x = area.x0 + static_cast<int>((ndc.x + 1) / 2 * static_cast<float>(area.x1 - area.x0));
        int y = area.y0 + static_cast<int>((1 - ndc.y) / 2 * static_cast<float>(area.y1 - area.y0));
        return {std::max(x - half, area.x0), std::max(y - half, area.y0), std::min(x + half + 1, area.x1),
                std::min(y + half + 1, area.y1)};
    }
};

// A lamp glowing red, not the orange of a livery nor the dark red of a car's paint.
bool lampRed(const uint8_t* p) { return p[0] > 120 && p[1] < p[0] * 0.3f && p[2] < p[0] * 0.3f; }
float luma(const engine::Vec3& c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

float redOfLamps(const engine::Picture& picture, const Projection& view, const game::VehicleLamps& lamps) {
    float red = 0;
    for (const auto& lamp : lamps.tailLamps) red += engine::test::meanColor(picture, view.around(lamp->transform().position(), 1)).x;
    return red;
}

int redLampPixels(const engine::Picture& picture, const Projection& view, const game::VehicleLamps& lamps) {
    int pixels = 0;
    for (const auto& lamp : lamps.tailLamps)
        pixels += engine::test::countPixels(picture, view.around(lamp->transform().position(), 3), lampRed);
    return pixels;
}

// Night level 1 with a traffic car in the next lane ahead: the bus stands out from the road round
// it, its tail lamps and the car's glow red and brighten when the bus brakes, and the minimap shows
// its roads, the route and the bus apart from the blocks between them.
TEST_F(GameplayPicture, NightDriveShowsTheBusTheTailLightsAndAMapThatReads) {
    drive("2,1,1", "night_drive_start");
    engine::Runtime& rt = *runtime;
    auto& input = engine::Input::of(rt);
    input.pressKey("up");
    rt.runFor(2.5);
    input.releaseAll();
    rt.step(3);

    ASSERT_TRUE(game::GameManager::instance && game::GameManager::instance->playerController);
    engine::GameObject& bus = game::GameManager::instance->playerController->gameObject();
    auto* busLamps = bus.getComponent<game::VehicleLamps>();
    ASSERT_NE(busLamps, nullptr);
    const engine::Transform& pose = bus.transform();
    engine::GameObject* car = files->instantiatePrefab("prefabs/world/traffic_car.json");
    ASSERT_NE(car, nullptr);
    auto* path = car->getComponent<engine::PathFollower>();
    ASSERT_NE(path, nullptr);
    // the next lane, a car's length past the bus's nose, crawling the way the bus goes
    engine::Vec3 ahead = pose.position() + pose.forward() * 14.0f - pose.right() * 5.0f;
    path->positions = {ahead, ahead + pose.forward() * 100.0f};
    path->speed = 0.1f;
    path->loop = false;
    car->setActive(false);
    car->setActive(true);
    rt.step(2);
    engine::Picture coasting = render(rt, "night_drive_coasting");

    auto& chase = engine::test::found(rt.findObject("ChaseCamera"), "ChaseCamera");
    auto* eye = chase.getComponent<engine::Camera>();
    ASSERT_NE(eye, nullptr);
    Projection view = Projection::of(*eye, {0, 0, kWidth, kHeight});

    // the back of the bus, between its tail lamps and its rear window, against the road behind it
    float back = -0.5f * engine::test::found(bus.transform().find("Body"), "the bus's Body").localScale().z;
    engine::Vec3 body = pose.transformPoint({0, 1.35f, back - 0.05f});
    engine::Vec3 road = pose.transformPoint({0, -0.25f, back - 2.5f});
    float bodyLuma = luma(engine::test::meanColor(coasting, view.around(body, 3)));
    float roadLuma = luma(engine::test::meanColor(coasting, view.around(road, 3)));
    EXPECT_GT(bodyLuma, roadLuma * 2 + 15) << "the bus reads against the road: body " << bodyLuma << ", road " << roadLuma;

    EXPECT_GE(redLampPixels(coasting, view, *busLamps), 6) << "the bus's tail lamps glow red";
    auto* carLamps = car->getComponent<game::VehicleLamps>();
    ASSERT_NE(carLamps, nullptr);
    EXPECT_GE(redLampPixels(coasting, view, *carLamps), 2) << "so do the car's ahead";

    // the minimap: the road beside the bus against the block beyond the pavement, the route line
    // and the bus's marker
    auto* map = rt.findObjectOfType<engine::Minimap>();
    ASSERT_TRUE(map && map->camera);
    auto& mapRect = static_cast<engine::RectTransform&>(map->transform());
    Projection mapView = Projection::of(*map->camera, engine::test::regionOf(mapRect.screenRect({kWidth, kHeight}), kHeight));
    engine::Vec3 mapRoad(0), mapBlock(0);
    for (float along : {-20.0f, 20.0f}) {
        engine::Vec3 side = pose.position() + pose.forward() * along;
        mapRoad += engine::test::meanColor(coasting, mapView.around(side - pose.right() * 3.0f, 1)) / 2.0f;
        mapBlock += engine::test::meanColor(coasting, mapView.around(side + pose.right() * 16.0f, 1)) / 2.0f;
    }
    EXPECT_GT(glm::length(mapRoad - mapBlock), 30) << "roads stand apart from the blocks on the night map";
    EXPECT_GT(luma(mapBlock), 60) << "the night map is not black";
    auto blue = [](const uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 80; };
    EXPECT_GT(engine::test::countPixels(coasting, mapView.area, blue), 40) << "the route line";
    EXPECT_GT(luma(engine::test::meanColor(coasting, mapView.around(pose.position(), 1))), 180) << "the bus's marker";

    input.pressKey("down");
    rt.step(6);
    ASSERT_TRUE(busLamps->braking());
    engine::Picture braking = render(rt, "night_drive_braking");
    Projection nowView = Projection::of(*eye, {0, 0, kWidth, kHeight});
    EXPECT_GT(redOfLamps(braking, nowView, *busLamps), redOfLamps(coasting, view, *busLamps) * 1.3f)
        << "brake lights are brighter than tail lights";
    input.releaseAll();
}

} // namespace
} // namespace coachline
