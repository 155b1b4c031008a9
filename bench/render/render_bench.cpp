// A driving frame on software GL: a town of 2,000 static boxes, a bus and traffic that move, a
// chase camera, the day light, a HUD with a ticking timer and the minimap, at 1280×720 offscreen.
// The night variant turns the sun off and two headlights and four street lights on; another drops
// the HUD with its minimap.
// Counters: fps (frames per wall-clock second, drawing finished with glFinish), and allocations
// per frame (operator new calls) once the caches are warm.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/minimap.h"
#include "engine/graphics/shape.h"
#include "engine/platform/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "alloc_counter.h"

namespace engine {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Moves the chase camera and the traffic a little every frame and ticks the HUD timer once a second.
class Drive : public Component {
public:
    // None of these pointers is owned here. DrivingScene fills them in while it builds the
    // objects, and update() uses them unchecked, so all must be set before the first step.
    Transform* bus = nullptr;
    Transform* camera = nullptr;
    std::vector<Transform*> traffic;
    Text* timer = nullptr;
    // No real second is -1, so the first update writes the timer's text, which is empty until
    // then.
    int lastSecond = -1;
    int64_t frame = 0;

    void update() override {
        auto t = static_cast<float>(gameObject().runtime().time().time());
        // The camera visits sixty places along the same street in turn, so that a benchmark of any
        // length averages over the same views.
        ++frame;
        // z runs from 0 to 295 in steps of 5 and then jumps back: frame 59 gives 295, frame 60
        // gives 0. It depends on the frame count, while the traffic and the timer follow the
        // simulated clock.
        float z = static_cast<float>(frame % 60) * 5;
        bus->setPosition({0, 1.5f, z});
        camera->setPosition({0, 5, z - 12});
        // Odd cars take the lane at x = 3 and even ones x = -3, spaced 15 apart and moving towards
        // -z at 5 a second. Car 3 at t = 2 stands at z = 45 - 10 = 35.
        for (size_t i = 0; i < traffic.size(); ++i)
            traffic[i]->setPosition({i % 2 ? 3.0f : -3.0f, 0.8f, static_cast<float>(i) * 15 - t * 5});
        int second = static_cast<int>(t);
        // The text is set only when the whole second changes, so the frames in between carry no
        // text update. It counts down: second 0 shows 00:59, second 61 shows 00:58.
        if (second != lastSecond) {
            lastSecond = second;
            timer->setText("00:" + std::to_string(59 - second % 60));
        }
    }
};

// One town serves every benchmark here. The runtime and its objects are complete before GL is
// tried, so the benchmark without drawing works even when no window opens. The renderer is
// declared after the window and is therefore destroyed before it, while the window still exists.
struct DrivingScene {
    Runtime rt;
    std::vector<GameObject*> lamps; // headlights and street lights, on at night
    GameObject* sun = nullptr;
    GameObject* hud = nullptr;
    std::shared_ptr<Material> daySky = std::make_shared<Material>("materials/day_sky.json");
    std::shared_ptr<Material> nightSky = std::make_shared<Material>("materials/night_sky.json");
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;

    DrivingScene() {
        Scene& scene = rt.createScene("driving");
        for (int i = 0; i < 2000; ++i) {
            GameObject& b = scene.createObject("Block");
            Shape& s = b.addComponent<Shape>();
            // Integer division makes 50 rows of 40 blocks. Columns are 12 apart, but each half is
            // pushed 8 outwards: column 19 is centred at x = -20 and column 20 at x = 8, which
            // leaves the street the bus drives along at x = 0.
            float row = static_cast<float>(i / 40), col = static_cast<float>(i % 40);
            b.transform().setPosition({(col - 20) * 12 + (col >= 20 ? 8.0f : -8.0f), 4, row * 12});
            // Seven heights, from 4 to 16, and five shades of colour repeat out of step, so the
            // same pair comes back only after 35 blocks.
            b.transform().setLocalScale({8, 4 + static_cast<float>(i % 7) * 2, 8});
            s.color = {0.5f + 0.05f * static_cast<float>(i % 5), 0.5f, 0.48f, 1};
            s.setStatic(true);
        }
        // Road and pavement in 40 m tiles, as a town's road grid is laid out.
        for (int tx = 0; tx < 15; ++tx)
            for (int tz = 0; tz < 15; ++tz) {
                GameObject& tile = scene.createObject("Ground");
                Shape& g = tile.addComponent<Shape>();
                g.mesh = MeshKind::Plane;
                g.color = {0.3f, 0.3f, 0.32f, 1};
                tile.transform().setLocalScale({4, 1, 4});
                // The 225 tiles have centres from x = -280 to 280 and from z = -20 to 540; a scale
                // of 4 makes each one as wide as the 40 spacing.
                tile.transform().setPosition({static_cast<float>(tx - 7) * 40, 0, static_cast<float>(tz) * 40 - 20});
                g.setStatic(true);
            }

        sun = &scene.createObject("Sun");
        sun->addComponent<Light>();
        sun->transform().setEulerAngles({50, 30, 0});
        rt.service<RenderSettings>().skybox = daySky;
        nightSky->setColor("_TopColor", {0.01f, 0.02f, 0.08f, 1});
        nightSky->setColor("_HorizonColor", {0.05f, 0.07f, 0.16f, 1});
        nightSky->setFloat("_Clouds", 0);
        nightSky->setFloat("_Stars", 1);

        auto& drive = scene.createObject("Drive").addComponent<Drive>();
        GameObject& bus = scene.createObject("Bus");
        bus.addComponent<Shape>().color = {0.9f, 0.2f, 0.1f, 1};
        bus.transform().setLocalScale({2.5f, 3, 10});
        drive.bus = &bus.transform();
        // The cars get no position here; Drive places them on its first update.
        for (int i = 0; i < 20; ++i) {
            GameObject& car = scene.createObject("Car");
            car.addComponent<Shape>().color = {0.1f, 0.3f, 0.8f, 1};
            car.transform().setLocalScale({1.8f, 1.4f, 4});
            drive.traffic.push_back(&car.transform());
        }
        for (int i = 0; i < 6; ++i) {
            GameObject& lamp = scene.createObject("Lamp");
            Light& l = lamp.addComponent<Light>();
            l.type = i < 2 ? LightType::Spot : LightType::Point;
            l.intensity = i < 2 ? 3.0f : 1.5f;
            l.range = i < 2 ? 40.0f : 15.0f;
            l.spotAngle = 50;
            // The two headlights hang on the bus and move with it; the four street lights have no
            // parent, so their local position is their place in the town.
            lamp.transform().setParent(i < 2 ? &bus.transform() : nullptr, false);
            // A headlight's offset is stretched by the bus's scale of 2.5, 3, 10: 0.3 becomes 0.75
            // to the side and 0.5 becomes 5 ahead, half the bus's length. Street lights alternate
            // sides, at z = 40, 60, 80 and 100.
            lamp.transform().setLocalPosition(i < 2 ? Vec3(i ? 0.3f : -0.3f, 0, 0.5f) : Vec3(i % 2 ? 6.0f : -6.0f, 6, 20.0f * static_cast<float>(i)));
            lamp.transform().setLocalEulerAngles({15, 0, 0});
            lamp.setActive(false);
            lamps.push_back(&lamp);
        }
        GameObject& cam = scene.createObject("ChaseCamera");
        // The rows reach z = 588, so from the start of the street the far plane cuts off the last
        // ones; they come into range as the camera advances.
        cam.addComponent<Camera>().farClipPlane = 500;
        cam.transform().setEulerAngles({12, 0, 0});
        drive.camera = &cam.transform();
        GameObject& mapCam = scene.createObject("MapCamera");
        Camera& top = mapCam.addComponent<Camera>();
        top.orthographic = true;
        top.orthographicSize = 60;
        // Drive moves only the chase camera, so the map keeps looking straight down on the same
        // spot.
        mapCam.transform().setPosition({0, 100, 100});
        mapCam.transform().setEulerAngles({90, 0, 0});

        GameObject& canvas = scene.createObject("Canvas", std::make_unique<RectTransform>());
        hud = &canvas;
        Canvas& c = canvas.addComponent<Canvas>();
        c.setScaleMode(ScaleMode::ScaleWithScreenSize);
        // This equals the size of the drawn frame, so the HUD's positions and sizes below are in
        // pixels of that frame.
        c.setReferenceResolution({1280, 720});
        // Anchor and pivot are the same point, so an element keeps its size and its position is
        // the offset from that screen edge or corner. Coins at {1, 1} with {-20, -20} sits 20 in
        // from the top right.
        auto element = [&](const char* name, Vec2 anchor, Vec2 position, Vec2 size) -> GameObject& {
            GameObject& o = scene.createObject(name, std::make_unique<RectTransform>());
            o.transform().setParent(&canvas.transform(), false);
            // The cast holds because the object was created with a RectTransform as its transform.
            auto& r = static_cast<RectTransform&>(o.transform());
            r.setAnchorMin(anchor);
            r.setAnchorMax(anchor);
            r.setPivot(anchor);
            r.setAnchoredPosition(position);
            r.setSizeDelta(size);
            return o;
        };
        const char* buttons[] = {"Left", "Right", "Accelerate", "Brake", "Belt", "Horn", "Lights", "Reset", "Pause"};
        for (int i = 0; i < 9; ++i) {
            // x is both the anchor and the choice of side. Left and Right stand at 30 and 180 from
            // the left edge. The others count from the right edge in steps of 130, in two rows:
            // button 4 is at -30 in the upper row, and button 8 wraps to -30 in the lower one,
            // since 8 / 4 % 2 is 0.
            float x = i < 2 ? 0.0f : 1.0f;
            GameObject& b = element(buttons[i], {x, 0}, {x ? -30.0f - 130.0f * static_cast<float>(i % 4) : 30.0f + 150.0f * static_cast<float>(i),
                                                          30.0f + 140.0f * static_cast<float>(i / 4 % 2)},
                                    {120, 120});
            b.addComponent<Image>().setColor({1, 1, 1, 0.8f});
        }
        GameObject& fuel = element("Fuel", {0.5f, 1}, {0, -110}, {400, 24});
        Image& bar = fuel.addComponent<Image>();
        bar.setImageType(ImageType::Filled);
        bar.setFillAmount(0.6f);
        bar.setColor({0.2f, 0.8f, 0.2f, 1});
        GameObject& timer = element("Timer", {0.5f, 1}, {0, -20}, {300, 80});
        Text& t = timer.addComponent<Text>();
        t.setFontSize(56);
        t.setAlignment(TextAlignment::MiddleCenter);
        drive.timer = &t;
        GameObject& level = element("Level", {0.5f, 1}, {0, -140}, {300, 50});
        level.addComponent<Text>().setText("Level 4");
        GameObject& coins = element("Coins", {1, 1}, {-20, -20}, {200, 60});
        coins.addComponent<Text>().setText("1250");
        GameObject& map = element("Minimap", {0, 1}, {20, -20}, {260, 260});
        map.addComponent<Minimap>().camera = &top;

        // Software GL on two cores, as on the slow machines the game aims at.
        setenv("LP_NUM_THREADS", "2", 0);
        WindowOptions options;
        options.offscreen = true;
        options.vsync = false;
        // The thread count has to be in the environment before the GL driver starts, hence setenv
        // comes first; its last argument, 0, keeps a value the caller has already set. On failure
        // the renderer stays null and error tells why.
        window = Window::open(options, error);
        if (!window) return;
        RendererOptions ro;
        ro.assetRoot = COACHLINE_SOURCE_DIR "/assets";
        renderer = Renderer::create(ro, error);
    }
};

DrivingScene& scene() {
    // Built on the first call and kept until the program ends, so the clock and the bus's place
    // carry on from one benchmark to the next.
    static DrivingScene s;
    return s;
}

void frames(benchmark::State& state, bool draw, bool night = false, bool hud = true) {
    DrivingScene& s = scene();
    // The scene is shared, so each run sets the HUD, lamps, sun, sky and ambient light anew
    // instead of relying on what the last run left.
    s.hud->setActive(hud);
    for (GameObject* lamp : s.lamps) lamp->setActive(night);
    s.sun->setActive(!night);
    s.rt.service<RenderSettings>().skybox = night ? s.nightSky : s.daySky;
    s.rt.service<RenderSettings>().ambientLight = night ? Color{0.05f, 0.06f, 0.1f, 1} : Color{0.45f, 0.45f, 0.5f, 1};
    if (draw && !s.renderer) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    // Thirty untimed frames warm the caches, and the glFinish after them keeps their pending
    // drawing out of the first timed frame.
    for (int i = 0; i < 30; ++i) {
        s.rt.step();
        if (draw) s.renderer->draw(s.rt, kWidth, kHeight);
    }
    if (draw) glFinish();
    long allocations = 0;
    for (auto _ : state) {
        long before = allocationCount();
        s.rt.step();
        if (draw) {
            s.renderer->draw(s.rt, kWidth, kHeight);
            // GL may return before the drawing is done; waiting here puts the whole frame's
            // rasterising inside its own pass.
            glFinish();
        }
        allocations += allocationCount() - before;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (draw) {
        // These are read once after the loop, so they describe the last frame drawn and are not
        // averages.
        state.counters["draw_calls"] = s.renderer->stats().drawCalls;
        state.counters["triangles"] = s.renderer->stats().triangles;
        state.counters["shapes"] = s.renderer->stats().shapes;
    }
}

void BM_DrivingFrameWithDrawing(benchmark::State& state) { frames(state, true); }
void BM_DrivingFrameWithoutDrawing(benchmark::State& state) { frames(state, false); }
void BM_NightDrivingFrameWithDrawing(benchmark::State& state) { frames(state, true, true); }
// The same day frame without the HUD and its minimap: what the 2D part and the map cost.
void BM_DrivingFrameWithoutHud(benchmark::State& state) { frames(state, true, false, false); }

BENCHMARK(BM_DrivingFrameWithDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DrivingFrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_NightDrivingFrameWithDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DrivingFrameWithoutHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// Without UseRealTime and MeasureProcessCPUTime this run is timed by the main thread's CPU time,
// which leaves out the rasteriser threads. Its fps counter is then a rate per CPU second, not per
// wall-clock second.
BENCHMARK(BM_DrivingFrameWithDrawing)->Name("BM_DrivingFrameWithDrawing/main_thread_cpu")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace engine

BENCHMARK_MAIN();
