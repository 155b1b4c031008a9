// What `coachline --headless --start M,11,1 --autopilot --seconds 80` does, timed: level 11 of a
// mode opened, the autopilot at the wheel, 80 s of the simulated clock. `times_real_time` is the
// simulated time over the wall-clock time it took, `slowest_times_real_time` the same for the slowest
// drive of the run, which must reach `goal_times_real_time` (200) for `meets_goal`; `driven_m` shows
// the bus drove the whole time and did not stand at an ended level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/scene_io/scene_files.h"
#include "game/level/GamePlay.h"
#include "game/state/GameManager.h"
#include "game/state/constant.h"
#include "game/state/start_argument.h"
#include "game/world/Autopilot.h"
#include "game/world/PlayerController.h"

namespace {

constexpr double kSimulatedSeconds = 80;
// A level of a few minutes checked in a second, and a night of scenario runs in minutes.
constexpr double kGoalTimesRealTime = 200;

void BM_HeadlessDrive(benchmark::State& state) {
    engine::Console::setEcho(false);
    coachline::registerAllComponents();
    std::string start = std::to_string(state.range(0)) + ",11,1";
    double driven = 0;
    bool ended = false;
    std::vector<double> seconds; // wall-clock time of each drive
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        {
            engine::Runtime rt;
            engine::Random::seed(1);
            std::string error;
            if (!game::applyStartArgument(start, error)) return state.SkipWithError(error.c_str());
            engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
            if (!rt.loadSceneNow(2)) return state.SkipWithError("the gameplay scene did not load");
            game::enableAutopilot(rt);
            engine::Vec3 last{0};
            bool placed = false;
            for (int frame = 0; frame < int(kSimulatedSeconds * 60); ++frame) {
                rt.step();
                // the app-open ad comes up over the start panel; a player closes it
                if (frame == 60) engine::ads::AdsSdk::of(rt).network().close();
                auto* registry = game::GameManager::instance.get();
                auto* player = registry ? registry->playerController.get() : nullptr;
                if (!player) continue;
                engine::Vec3 now = player->transform().position();
                if (placed) driven += glm::length(now - last);
                last = now;
                placed = true;
            }
            auto* gameplay = rt.findObjectOfType<game::GamePlay>();
            ended = !gameplay || gameplay->once;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        state.SetIterationTime(seconds.back());
    }
    if (ended) return state.SkipWithError("the level ended before the drive did: time a longer level");
    double wall = 0;
    for (double s : seconds) wall += s;
    double times = kSimulatedSeconds * double(seconds.size()) / wall;
    state.counters["times_real_time"] = times;
    // the slowest drive of the run must make it too
    double slowest = kSimulatedSeconds / *std::max_element(seconds.begin(), seconds.end());
    state.counters["slowest_times_real_time"] = slowest;
    state.counters["goal_times_real_time"] = kGoalTimesRealTime;
    state.counters["meets_goal"] = slowest >= kGoalTimesRealTime;
    state.counters["driven_m"] = benchmark::Counter(driven, benchmark::Counter::kAvgIterations);
}
// 1 career by day, 2 career by night, 3 racing
BENCHMARK(BM_HeadlessDrive)->DenseRange(1, 3)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
