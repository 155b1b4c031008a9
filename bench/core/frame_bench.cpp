#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/routine/routine.h"

namespace {

constexpr int kCount = 10000;

class Idle : public engine::Component {
public:
    void update() override { benchmark::DoNotOptimize(this); }
};

// Baselines: the same virtual update calls made by a plain loop, on the very components a scene
// holds (what the frame loop adds on top) and on small objects packed together (what the
// memory layout of scene objects costs).
void BM_PlainLoopSameComponents(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.createScene("bench");
    std::vector<engine::Component*> components;
    for (int i = 0; i < kCount; ++i) components.push_back(&scene.createObject("o").addComponent<Idle>());
    for (auto _ : state)
        for (auto* c : components) c->update();
}
BENCHMARK(BM_PlainLoopSameComponents);

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() { benchmark::DoNotOptimize(this); }
};
struct PlainIdle : PlainBase {};

void BM_PlainLoopPackedObjects(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainIdle>());
    for (auto _ : state)
        for (auto& o : objects) o->update();
}
BENCHMARK(BM_PlainLoopPackedObjects);

void BM_IdleFrame(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.createScene("bench");
    for (int i = 0; i < kCount; ++i) scene.createObject("o").addComponent<Idle>();
    rt.step();
    for (auto _ : state) rt.step();
}
BENCHMARK(BM_IdleFrame);

class Waiter : public engine::Component {
public:
    engine::Routine wait() {
        for (;;) co_await engine::waitScaled(3600);
    }
    void start() override { startRoutine(wait()); }
};

void BM_PendingRoutines(benchmark::State& state) {
    engine::Runtime rt;
    auto& scene = rt.createScene("bench");
    for (int i = 0; i < kCount; ++i) scene.createObject("o").addComponent<Waiter>();
    rt.step();
    for (auto _ : state) rt.step();
}
BENCHMARK(BM_PendingRoutines);

} // namespace

BENCHMARK_MAIN();
