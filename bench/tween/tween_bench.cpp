/*
 * Measures one frame of 10,000 looping float tweens in the scheduler beside the same easing done
 * in a plain loop over arrays, for three eases. The replaced global `operator new` counts
 * allocations, and the scheduler case reports the difference across its timed loop. Both cases use
 * the same end values, durations and frame step, so their times can be compared.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_scheduler.h"

// Counts heap allocations so the steady state of a frame can be shown to make none.
namespace {
std::atomic<long> g_allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // `malloc(0)` may return null, but `operator new` must not, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60.0;

struct Target : engine::Object {
    float value = 0;
};

// 10,000 running float tweens, each keyed by its own target, moved on by one frame.
void SchedulerFrame(benchmark::State& state) {
    const auto ease = static_cast<engine::Ease>(state.range(0));
    // Declared before the scheduler, so the scheduler is destroyed first, while its targets still
    // exist. Each target has its own heap block, so growing the vector does not move a `value`
    // being tweened.
    std::vector<std::unique_ptr<Target>> targets;
    engine::TweenScheduler scheduler;
    for (int i = 0; i < kCount; ++i) {
        targets.push_back(std::make_unique<Target>());
        scheduler.to(*targets.back(), targets.back()->value, 1.0f + static_cast<float>(i % 7), 2.0f + (i % 5))
            .setEase(ease)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    // One update runs before the count is read, which keeps first-frame allocations out of the
    // figure.
    scheduler.update(kFrame, kFrame);
    const long before = g_allocations.load();
    for (auto _ : state) {
        scheduler.update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
    state.counters["tweens"] = kCount;
}

// The same eases and values computed in a bare loop: the floor a scheduler can approach.
void BareEase(benchmark::State& state) {
    const auto ease = static_cast<engine::Ease>(state.range(0));
    std::vector<float> time(kCount, 0), duration(kCount), from(kCount, 0), to(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i) {
        duration[i] = 2.0f + static_cast<float>(i % 5);
        to[i] = 1.0f + static_cast<float>(i % 7);
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            time[i] += static_cast<float>(kFrame);
            // Subtracting keeps the overshoot, and once is enough: a step of 1/60 is far below the
            // shortest duration, 2.
            if (time[i] > duration[i]) time[i] -= duration[i];
            const float e = engine::evaluateEase(ease, time[i] / duration[i]);
            out[i] = from[i] + (to[i] - from[i]) * e;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = kCount;
}

BENCHMARK(SchedulerFrame)
    ->Arg(static_cast<int>(engine::Ease::Linear))
    ->Arg(static_cast<int>(engine::Ease::OutQuad))
    ->Arg(static_cast<int>(engine::Ease::InOutSine))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BareEase)
    ->Arg(static_cast<int>(engine::Ease::Linear))
    ->Arg(static_cast<int>(engine::Ease::OutQuad))
    ->Arg(static_cast<int>(engine::Ease::InOutSine))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
