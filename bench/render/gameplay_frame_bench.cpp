// Driving frames of the game's own gameplay scene at 1280×720 on software GL: a day, a night and
// a racing level, the start panel closed and the autopilot at the wheel, the HUD and its minimap
// drawn as in the window. Each run times the same ten seconds of driving (600 frames of the
// simulated clock), so runs compare. Counters as in the city benchmark.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_setup.h"
#include "engine/anim/animator.h"
#include "engine/core/console.h"
#include "engine/core/transform.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "game/world/Autopilot.h"

#include "alloc_counter.h"
#include "frame_goal.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct GameplayScreen {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Renderer> clearingRenderer; // clears the screen every frame
    std::map<int, std::unique_ptr<engine::Renderer>> scaledRenderers; // by render scale in percent
    std::string error;

    GameplayScreen() {
        engine::Console::setEcho(false);
        coachline::registerAllComponents();
        setenv("LP_NUM_THREADS", "2", 0);
        engine::WindowOptions options;
        options.offscreen = true;
        options.vsync = false;
        window = engine::Window::open(options, error);
        if (!window) return;
        engine::RendererOptions ro;
        ro.assetRoot = COACHLINE_SOURCE_DIR "/assets";
        renderer = engine::Renderer::create(ro, error);
        ro.keepScreenOnSoftwareGl = false;
        if (renderer) clearingRenderer = engine::Renderer::create(ro, error);
    }
};

GameplayScreen& screen() {
    static GameplayScreen s;
    return s;
}

// 0: the automatic scale the game starts with in the window.
engine::Renderer* scaledRenderer(int percent) {
    GameplayScreen& s = screen();
    auto& r = s.scaledRenderers[percent];
    // an automatic scale starts afresh at full resolution in every run
    if ((!r || percent == 0) && s.renderer) {
        r.reset();
        engine::RendererOptions ro;
        ro.assetRoot = COACHLINE_SOURCE_DIR "/assets";
        ro.renderScale = percent ? engine::RenderScale::fixed(static_cast<float>(percent) / 100)
                                 : engine::RenderScale::automatic(1.05 / 60);
        r = engine::Renderer::create(ro, s.error);
    }
    return r.get();
}

// Opens the level of `start`, closes the first ad and the start panel, starts the engine and lets
// the autopilot drive off.
bool openLevel(engine::Runtime& rt, const std::string& start, std::string& error) {
    engine::Random::seed(7);
    if (!game::applyStartArgument(start, error)) return false;
    engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
    engine::UiSystem::of(rt).setScreenSize({kWidth, kHeight});
    if (!rt.loadSceneNow(game::kGameplayScene)) {
        error = "the gameplay scene did not load";
        return false;
    }
    rt.runFor(1.5);
    engine::ads::AdsSdk::of(rt).network().close();
    for (const char* path : {"Canvas/StartPanel/Ok", "Canvas/StartEngine"}) {
        engine::GameObject* o = rt.findObject(path);
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        if (!button || !button->acceptsInput()) {
            error = std::string("no active button at ") + path;
            return false;
        }
        button->click();
        rt.runFor(1);
    }
    game::enableAutopilot(rt);
    rt.runFor(3);
    return true;
}

enum class Frames { Drawn, DrawnOnAClearedScreen, NotDrawn };

// `scale` in percent, 0 for automatic; -1 for the plain renderer at full resolution.
void drivingFrames(benchmark::State& state, const std::string& start, Frames frames = Frames::Drawn, int scale = -1) {
    GameplayScreen& s = screen();
    engine::Renderer* scaled = scale >= 0 ? scaledRenderer(scale) : nullptr;
    if (!s.renderer || !s.clearingRenderer || (scale >= 0 && !scaled)) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    engine::Renderer& renderer = scaled ? *scaled : frames == Frames::DrawnOnAClearedScreen ? *s.clearingRenderer : *s.renderer;
    // The other renderer may have drawn on the screen last.
    renderer.forgetScreen();
    bool draw = frames != Frames::NotDrawn;
    {
        engine::Runtime rt;
        std::string error;
        if (!openLevel(rt, start, error)) {
            state.SkipWithError(error.c_str());
        } else {
            // an automatic scale gets five seconds to settle
            int warmUp = scale == 0 ? 300 : 30;
            for (int i = 0; i < warmUp; ++i) {
                rt.step();
                renderer.draw(rt, kWidth, kHeight);
            }
            glFinish();
            long allocations = 0, clears = 0;
            FrameGoal goal(static_cast<size_t>(state.max_iterations));
            for (auto _ : state) {
                long before = allocationCount();
                goal.start();
                rt.step();
                if (draw) {
                    renderer.draw(rt, kWidth, kHeight);
                    glFinish();
                    clears += renderer.stats().screenClears;
                }
                goal.stop();
                allocations += allocationCount() - before;
            }
            if (draw) goal.report(state);
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["allocs_per_frame"] =
                benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
            state.counters["screen_clears_per_frame"] = benchmark::Counter(static_cast<double>(clears), benchmark::Counter::kAvgIterations);
            state.counters["draw_calls"] = renderer.stats().drawCalls;
            state.counters["triangles"] = renderer.stats().triangles;
            state.counters["shapes"] = renderer.stats().shapes;
            state.counters["render_scale"] = renderer.renderScale().value();
        }
    }
}

void BM_GameplayDayFrame(benchmark::State& state) { drivingFrames(state, "1,1,1"); }
void BM_GameplayNightFrame(benchmark::State& state) { drivingFrames(state, "2,1,1"); }
void BM_GameplayRacingFrame(benchmark::State& state) { drivingFrames(state, "3,1,1"); }
void BM_GameplayDayFrameWithoutDrawing(benchmark::State& state) { drivingFrames(state, "1,1,1", Frames::NotDrawn); }
void BM_GameplayDayFrameOnAClearedScreen(benchmark::State& state) { drivingFrames(state, "1,1,1", Frames::DrawnOnAClearedScreen); }

// The 3D view at a lower resolution under the full-resolution HUD, and with the automatic scale
// (its warm-up frames let it settle first).
void scaledFrames(benchmark::State& state, const std::string& start) {
    drivingFrames(state, start, Frames::Drawn, static_cast<int>(state.range(0)));
}
void BM_GameplayDayFrameScaled(benchmark::State& state) { scaledFrames(state, "1,1,1"); }
void BM_GameplayNightFrameScaled(benchmark::State& state) { scaledFrames(state, "2,1,1"); }
void BM_GameplayRacingFrameScaled(benchmark::State& state) { scaledFrames(state, "3,1,1"); }

// A bus stop's boarding on day level 2: the autopilot drives to the stop, the cut scene starts,
// and seven more passengers from the shelter join the three still walking, so ten walk to the door through the
// animator and the walk cycle while the timeline plays, seen through the bus's cut-scene camera.
void BM_GameplayDayBoardingFrame(benchmark::State& state) {
    GameplayScreen& s = screen();
    if (!s.renderer) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    engine::Renderer& renderer = *s.renderer;
    renderer.forgetScreen();
    engine::Runtime rt;
    std::string error;
    if (!openLevel(rt, "1,2,1", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::GameObject* scene = rt.findObject("DayLevels/Level2/StopCutScene");
    for (int i = 0; i < 120 && scene && !scene->activeInHierarchy(); ++i) rt.runFor(0.5);
    if (!scene || !scene->activeInHierarchy()) {
        state.SkipWithError("the bus never reached the stop");
        return;
    }
    rt.runFor(2.8); // the fourth passenger sets off at 3.9 s
    auto* files = rt.findService<engine::SceneFiles>();
    engine::GameObject* first = rt.findObject("DayLevels/Level2/Passenger1");
    for (int i = 0; files && first && i < 7; ++i) {
        engine::GameObject* extra = files->instantiatePrefab("prefabs/world/passenger.json");
        if (!extra) break;
        extra->transform().setPositionAndRotation(first->transform().position() + first->transform().right() * (0.8f * (i - 2.5f)),
                                                  first->transform().rotation());
        if (engine::GameObject* body = extra->transform().find("Passenger") ? &extra->transform().find("Passenger")->gameObject() : nullptr)
            body->setActive(true);
    }
    for (int i = 0; i < 10; ++i) {
        rt.step();
        renderer.draw(rt, kWidth, kHeight);
    }
    glFinish();
    int walking = 0;
    for (auto* a : rt.findObjectsOfType<engine::Animator>()) walking += a->currentState() == "walking";
    FrameGoal goal(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        goal.start();
        rt.step();
        renderer.draw(rt, kWidth, kHeight);
        glFinish();
        goal.stop();
    }
    goal.report(state);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["walking_at_start"] = walking;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["shapes"] = renderer.stats().shapes;
}
void BM_GameplayDayLevel2Frame(benchmark::State& state) { drivingFrames(state, "1,2,1"); }

// Resident memory of this process in megabytes, as the kernel counts it.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The same day level opened, driven and drawn for a second, ten times over: what a load leaves
// behind shows as `growth_mb`, resident memory after the tenth load against after the second (the
// first fills the caches that last: shaders, fonts, pictures; the driver's and the allocator's
// pools grow on the first two and are reused after).
void BM_SameLevelTenTimes(benchmark::State& state) {
    GameplayScreen& s = screen();
    if (!s.renderer) return state.SkipWithError(("no GL: " + s.error).c_str());
    double first = 0, second = 0, most = 0, last = 0;
    for (auto _ : state) {
        for (int load = 0; load < 10; ++load) {
            {
                engine::Runtime rt;
                std::string error;
                if (!openLevel(rt, "1,1,1", error)) return state.SkipWithError(error.c_str());
                for (int i = 0; i < 60; ++i) {
                    rt.step();
                    s.renderer->draw(rt, kWidth, kHeight);
                }
                glFinish();
            }
            double now = residentMb();
            if (load == 0) first = now;
            if (load == 1) second = now;
            most = std::max(most, now);
            last = now;
        }
    }
    state.counters["first_mb"] = first;
    state.counters["second_mb"] = second;
    state.counters["most_mb"] = most;
    state.counters["tenth_mb"] = last;
    state.counters["growth_mb"] = last - second;
}

constexpr int kFrames = 600;
// A second and a half of the boarding, while all ten are on their way to the door.
constexpr int kBoardingFrames = 90;

BENCHMARK(BM_GameplayDayFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayNightFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayRacingFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// The boarding frame against the plain driving frame of the same level.
BENCHMARK(BM_GameplayDayLevel2Frame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayDayBoardingFrame)->Iterations(kBoardingFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayDayFrameWithoutDrawing)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// As a GPU would draw it: the screen cleared before every frame.
BENCHMARK(BM_GameplayDayFrameOnAClearedScreen)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// Arguments: the render scale in percent, 0 for automatic.
BENCHMARK(BM_GameplayDayFrameScaled)->ArgName("render_scale")->Arg(80)->Arg(60)->Arg(0)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayNightFrameScaled)->ArgName("render_scale")->Arg(80)->Arg(60)->Arg(0)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayRacingFrameScaled)->ArgName("render_scale")->Arg(80)->Arg(60)->Arg(0)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SameLevelTenTimes)->Iterations(1)->Unit(benchmark::kMillisecond);
// The day frame with the main thread's own CPU time: what the game and the GL driver's vertex
// stage cost before the rasteriser threads take over.
BENCHMARK(BM_GameplayDayFrame)->Name("BM_GameplayDayFrame/main_thread_cpu")->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace
