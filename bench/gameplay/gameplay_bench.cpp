// The gameplay scene of a racing level with 50 traffic cars on looping paths: one whole headless
// frame against Bullet's bare step of the same world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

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

struct RacingWorld {
    engine::Runtime rt;
    bool ready = false;

    RacingWorld() {
        engine::Console::setEcho(false);
        coachline::registerAllComponents();
        engine::Random::seed(5);
        game::constant::resetPlayState();
        std::string error;
        if (!game::applyStartArgument("3,1,1", error)) return;
        auto& files = engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        if (!rt.loadSceneNow(game::kGameplayScene)) return;
        rt.step(30);
        // a loop round the town's two long roads, cars spread along it in both lanes
        for (int i = 0; i < kTrafficCars; ++i) {
            engine::GameObject* car = files.instantiatePrefab("prefabs/world/traffic_car.json");
            if (!car) return;
            auto* path = car->getComponent<engine::PathFollower>();
            float lane = i % 2 ? 3.0f : -3.0f; // the lane centres of the town's roads
            path->positions = {{-120, 0, -40 + lane}, {120, 0, -40 + lane}, {120, 0, 40 - lane}, {-120, 0, 40 - lane}};
            path->loop = true;
            path->speed = 6.0f + static_cast<float>(i % 5);
            path->setEnabled(false);
            path->setEnabled(true);
            path->setDistance(path->pathLength() * static_cast<float>(i) / kTrafficCars);
        }
        rt.step(60);
        ready = true;
    }
};

RacingWorld& world() {
    static RacingWorld w;
    return w;
}

void BM_WholeFrame(benchmark::State& state) {
    RacingWorld& w = world();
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
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    RacingWorld& w = world();
    if (!w.ready) return state.SkipWithError("the racing gameplay scene did not load");
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(w.rt);
    double dt = w.rt.time().fixedDeltaTime();
    for (auto _ : state) physics.stepBulletOnly(dt);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
