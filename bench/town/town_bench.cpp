/*
 * Times two things about the town: building it from nothing, by day and by night, and stepping
 * frames of a finished night town while a camera travels past. Both cases set the builder's fields
 * on an inactive root and then activate it. The build case starts from a new runtime in each
 * iteration; the frame case builds once, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/town/TownBuilder.h"

namespace {

// Expanding the default town (what an environment load pays), reporting what it made.
void BM_BuildTown(benchmark::State& state) {
    bool night = state.range(0) != 0;
    std::size_t shapes = 0, colliders = 0, lamps = 0;
    for (auto _ : state) {
        // Made and destroyed inside the timed body, so the reported time includes the runtime's
        // own setup and teardown.
        engine::Runtime rt;
        auto& scene = rt.createScene("town");
        auto& root = scene.createObject("Town");
        root.setActive(false);
        auto& town = root.addComponent<game::TownBuilder>();
        town.night = night;
        town.busStops = {{-80, 0, -47}, {80, 0, -33}, {-47, 0, 80}, {127, 0, 0}, {0, 0, 127}, {-160, 0, -113}};
        root.setActive(true);
        engine::PhysicsWorld::of(rt).flush();
        shapes = engine::GraphicsWorld::of(rt).staticShapes().size();
        colliders = root.getComponentsInChildren<engine::BoxCollider>().size();
        lamps = static_cast<std::size_t>(town.lampCount());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["lamps"] = static_cast<double>(lamps);
}
BENCHMARK(BM_BuildTown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame of the night town with a moving camera: the nearest-lamp choice every frame.
void BM_NightFrame(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.createScene("town");
    auto& root = scene.createObject("Town");
    root.setActive(false);
    root.addComponent<game::TownBuilder>().night = true;
    root.setActive(true);
    auto& cam = scene.createObject("Camera");
    cam.addComponent<engine::Camera>();
    float x = -200;
    for (auto _ : state) {
        cam.transform().setPosition({x, 5, -37});
        // The camera moves one unit a frame from -200 up to 201, then jumps back: a cycle of 402
        // frames.
        x = x > 200 ? -200 : x + 1;
        rt.step(1);
    }
}
BENCHMARK(BM_NightFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
