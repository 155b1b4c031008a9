#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Frame times of a drawn benchmark against the game's goal of 60 frames a second. The goal is on
// the median frame: a rare slow one (the machine's own hitch) does not make a game miss 60 fps.
class FrameGoal {
public:
    static constexpr double kGoalMs = 1000.0 / 60;

    explicit FrameGoal(size_t frames) { times_.reserve(frames); }

    void start() { started_ = std::chrono::steady_clock::now(); }
    void stop() { times_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count()); }

    // median_ms of the frames, goal_ms and meets_goal.
    void report(benchmark::State& state) {
        if (times_.empty()) return;
        auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
        std::nth_element(times_.begin(), middle, times_.end());
        state.counters["median_ms"] = *middle;
        state.counters["goal_ms"] = kGoalMs;
        state.counters["meets_goal"] = *middle <= kGoalMs;
    }

private:
    std::vector<double> times_;
    std::chrono::steady_clock::time_point started_;
};
