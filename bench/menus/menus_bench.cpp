// The menus' two costs a player meets: the wait from launch to a menu that takes input (the boot
// scene with the notice already seen, its loading bar, the menu scene and the day environment
// behind the garage), on the simulated clock and in wall time; and a garage frame at 1280×720 on
// software GL with two rasteriser threads, the six buses, the town behind and the garage UI.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "bench/render/frame_goal.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/platform/network_reachability.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/menus/MainMenu.h"
#include "game/state/numbering.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Far more than the bar's 0.85 s and the environment's 0.2 s: a launch that takes this long failed.
constexpr int kFrameLimit = 600;

// A second launch: the notice was seen, so the boot scene goes straight to its loading bar.
std::unique_ptr<engine::Runtime> launch() {
    auto rt = std::make_unique<engine::Runtime>();
    auto store = engine::PrefStore::inMemory();
    store->setInt("privacyonce", 1);
    engine::Prefs::use(*rt, std::move(store));
    engine::SceneFiles::install(*rt, COACHLINE_SOURCE_DIR "/assets");
    rt->service<engine::NetworkReachability>().setReachable(false);
    engine::UiSystem::of(*rt).setScreenSize({kWidth, kHeight});
    return rt;
}

// The menu takes input once its main panel is up and the garage's environment has been found.
bool menuReady(engine::Runtime& rt) {
    auto* menu = rt.findObjectOfType<game::MainMenu>();
    return menu && menu->MainMenuPanel && menu->MainMenuPanel->activeInHierarchy() && menu->envirnement;
}

void BM_LaunchToMenu(benchmark::State& state) {
    engine::Console::setEcho(false);
    coachline::registerAllComponents();
    int frames = 0;
    for (auto _ : state) {
        auto rt = launch();
        if (!rt->loadSceneNow(game::kBootScene)) {
            state.SkipWithError("the boot scene did not load");
            return;
        }
        frames = 0;
        while (!menuReady(*rt) && frames < kFrameLimit) {
            rt->step();
            ++frames;
        }
        if (frames >= kFrameLimit) {
            state.SkipWithError("the menu never became ready");
            return;
        }
    }
    state.counters["simulated_s"] = frames / 60.0;
    state.counters["frames"] = frames;
}

void BM_GarageFrame(benchmark::State& state) {
    engine::Console::setEcho(false);
    coachline::registerAllComponents();
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    options.vsync = false;
    auto window = engine::Window::open(options, error);
    if (!window) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    engine::RendererOptions ro;
    ro.assetRoot = COACHLINE_SOURCE_DIR "/assets";
    auto renderer = engine::Renderer::create(ro, error);
    if (!renderer) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    auto rt = launch();
    if (!rt->loadSceneNow(game::kMenuScene)) {
        state.SkipWithError("the menu scene did not load");
        return;
    }
    rt->runFor(0.5);
    for (const char* path : {"Canvas/MainMenuPanel/Play", "Canvas/ModeSelection/CareerDay"}) {
        engine::GameObject* o = rt->findObject(path);
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        if (!button || !button->acceptsInput()) {
            state.SkipWithError((std::string("no active button at ") + path).c_str());
            return;
        }
        button->click();
    }
    rt->runFor(2.5); // the buses settle and the camera reaches the first one
    for (int i = 0; i < 30; ++i) {
        rt->step();
        renderer->draw(*rt, kWidth, kHeight);
    }
    glFinish();
    FrameGoal goal(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        goal.start();
        rt->step();
        renderer->draw(*rt, kWidth, kHeight);
        glFinish();
        goal.stop();
    }
    goal.report(state);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
    state.counters["shapes"] = renderer->stats().shapes;
}

BENCHMARK(BM_LaunchToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(600);

} // namespace

BENCHMARK_MAIN();
