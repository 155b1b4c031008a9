// The gameplay scene of a racing level with traffic cars on looping paths: one whole headless
// frame against Bullet's bare step of the same world, and how the frame grows with the number of
// moving cars (the goal: 100 cars at most 2.2 times the 50-car frame, `BM_TrafficGrowth`). The
// `BehindTheBus` frames run the loop through the standing bus, where the cars are held up and
// stack one on another.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_io/scene_files.h"
#include "engine/vehicle/path_follower.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"

namespace {

constexpr int kTrafficCars = 50;
// Twice the cars may cost a little more than twice the frame (more of them meet), never much more.
constexpr double kGoalRatio = 2.2;

struct RacingWorld {
    engine::Runtime rt;
    bool ready = false;

    RacingWorld(int cars, bool throughTheBus) {
        engine::Console::setEcho(false);
        coachline::registerAllComponents();
        engine::Random::seed(5);
        std::string error;
        if (!game::applyStartArgument("3,1,1", error)) return;
        auto& files = engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        if (!rt.loadSceneNow(game::kGameplayScene)) return;
        rt.step(30);
        // a loop round two of the town's long roads, cars spread along it in both lanes; the bus
        // stands in the first lane of the road at z = -40
        float nearZ = throughTheBus ? -40.0f : 40.0f, farZ = nearZ + 80;
        for (int i = 0; i < cars; ++i) {
            engine::GameObject* car = files.instantiatePrefab("prefabs/world/traffic_car.json");
            if (!car) return;
            auto* path = car->getComponent<engine::PathFollower>();
            float lane = i % 2 ? 3.0f : -3.0f; // the lane centres of the town's roads
            path->positions = {{-120 - lane, 0, nearZ + lane}, {120 + lane, 0, nearZ + lane},
                               {120 + lane, 0, farZ - lane}, {-120 - lane, 0, farZ - lane}};
            path->loop = true;
            // one speed a lane, so the cars of a lane keep their spacing
            path->speed = i % 2 ? 8.0f : 7.0f;
            path->setEnabled(false);
            path->setEnabled(true);
            path->setDistance(path->pathLength() * static_cast<float>(i / 2) / static_cast<float>((cars + 1) / 2));
        }
        rt.step(60);
        ready = true;
    }
};

void wholeFrames(benchmark::State& state, bool throughTheBus) {
    RacingWorld w(static_cast<int>(state.range(0)), throughTheBus);
    if (!w.ready) return state.SkipWithError("the racing gameplay scene did not load");
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(w.rt);
    double bulletBefore = physics.bulletSeconds();
    int64_t frames = 0;
    for (auto _ : state) {
        w.rt.step(1);
        ++frames;
    }
    state.counters["physicsStepsPerFrame"] = 1.0 / (60.0 * w.rt.time().fixedDeltaTime());
    // the part of each frame inside Bullet's own step, timed in the same frames (same machine load)
    state.counters["bullet_us"] = (physics.bulletSeconds() - bulletBefore) * 1e6 / double(std::max<int64_t>(frames, 1));
}
void BM_WholeFrame(benchmark::State& state) { wholeFrames(state, false); }
void BM_WholeFrameBehindTheBus(benchmark::State& state) { wholeFrames(state, true); }
// The same 30 s of driving in every run: the stacks behind the bus grow with time.
constexpr int kFrames = 1800;
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameBehindTheBus)->Arg(50)->Arg(100)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Microseconds a frame over `frames` frames of a fresh world of `cars` cars.
double frameMicroseconds(int cars, bool throughTheBus, int frames) {
    RacingWorld w(cars, throughTheBus);
    if (!w.ready) return 0;
    auto began = std::chrono::steady_clock::now();
    w.rt.step(frames);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count() / frames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The 50- and 100-car frames timed in turn, each iteration a fresh world of each, so that the
// two see the same load on a shared machine: `vs_half_the_cars` is the ratio of their medians,
// against `goal_ratio`.
void BM_TrafficGrowth(benchmark::State& state) {
    bool throughTheBus = state.range(0) != 0;
    constexpr int kGrowthFrames = 600; // ten seconds: the cars go a good way round their loop
    std::vector<double> half, full;
    for (auto _ : state) {
        half.push_back(frameMicroseconds(kTrafficCars, throughTheBus, kGrowthFrames));
        full.push_back(frameMicroseconds(2 * kTrafficCars, throughTheBus, kGrowthFrames));
        if (half.back() <= 0 || full.back() <= 0) return state.SkipWithError("the racing gameplay scene did not load");
        state.SetIterationTime((half.back() + full.back()) * kGrowthFrames * 1e-6);
    }
    double ratio = median(full) / median(half);
    state.counters["frame_us_50"] = median(half);
    state.counters["frame_us_100"] = median(full);
    state.counters["vs_half_the_cars"] = ratio;
    state.counters["goal_ratio"] = kGoalRatio;
    state.counters["meets_goal"] = ratio <= kGoalRatio;
}
BENCHMARK(BM_TrafficGrowth)->ArgName("behind_the_bus")->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareBulletStep(benchmark::State& state) {
    RacingWorld w(kTrafficCars, false);
    if (!w.ready) return state.SkipWithError("the racing gameplay scene did not load");
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(w.rt);
    double dt = w.rt.time().fixedDeltaTime();
    for (auto _ : state) physics.stepBulletOnly(dt);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
