// Driving frames of the game's own gameplay scene at 1280×720 on software GL: a day, a night and
// a racing level, the start panel closed and the autopilot at the wheel, the HUD and its minimap
// drawn as in the window. Each run times the same ten seconds of driving (600 frames of the
// simulated clock), so runs compare. Counters as in the city benchmark.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/core/console.h"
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

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct GameplayScreen {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Renderer> clearingRenderer; // clears the screen every frame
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

void drivingFrames(benchmark::State& state, const std::string& start, Frames frames = Frames::Drawn) {
    GameplayScreen& s = screen();
    if (!s.renderer || !s.clearingRenderer) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    engine::Renderer& renderer = frames == Frames::DrawnOnAClearedScreen ? *s.clearingRenderer : *s.renderer;
    // The other renderer may have drawn on the screen last.
    renderer.forgetScreen();
    bool draw = frames != Frames::NotDrawn;
    {
        engine::Runtime rt;
        std::string error;
        if (!openLevel(rt, start, error)) {
            state.SkipWithError(error.c_str());
        } else {
            for (int i = 0; i < 30; ++i) {
                rt.step();
                renderer.draw(rt, kWidth, kHeight);
            }
            glFinish();
            long allocations = 0, clears = 0;
            for (auto _ : state) {
                long before = allocationCount();
                rt.step();
                if (draw) {
                    renderer.draw(rt, kWidth, kHeight);
                    glFinish();
                    clears += renderer.stats().screenClears;
                }
                allocations += allocationCount() - before;
            }
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["allocs_per_frame"] =
                benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
            state.counters["screen_clears_per_frame"] = benchmark::Counter(static_cast<double>(clears), benchmark::Counter::kAvgIterations);
            state.counters["draw_calls"] = renderer.stats().drawCalls;
            state.counters["triangles"] = renderer.stats().triangles;
            state.counters["shapes"] = renderer.stats().shapes;
        }
    }
}

void BM_GameplayDayFrame(benchmark::State& state) { drivingFrames(state, "1,1,1"); }
void BM_GameplayNightFrame(benchmark::State& state) { drivingFrames(state, "2,1,1"); }
void BM_GameplayRacingFrame(benchmark::State& state) { drivingFrames(state, "3,1,1"); }
void BM_GameplayDayFrameWithoutDrawing(benchmark::State& state) { drivingFrames(state, "1,1,1", Frames::NotDrawn); }
void BM_GameplayDayFrameOnAClearedScreen(benchmark::State& state) { drivingFrames(state, "1,1,1", Frames::DrawnOnAClearedScreen); }

constexpr int kFrames = 600;

BENCHMARK(BM_GameplayDayFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayNightFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayRacingFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GameplayDayFrameWithoutDrawing)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// As a GPU would draw it: the screen cleared before every frame.
BENCHMARK(BM_GameplayDayFrameOnAClearedScreen)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// The day frame with the main thread's own CPU time: what the game and the GL driver's vertex
// stage cost before the rasteriser threads take over.
BENCHMARK(BM_GameplayDayFrame)->Name("BM_GameplayDayFrame/main_thread_cpu")->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace
