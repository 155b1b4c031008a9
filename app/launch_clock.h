#pragma once

#include <chrono>

namespace engine {
class Runtime;
}

namespace coachline {

// Writes console lines at the moments start-up is measured by, with the time since launch:
// "First frame presented after N ms" once, and "Level playable after N ms" each time a level has
// its gameplay scene and its environment loaded.
class LaunchClock {
public:
    LaunchClock() : launched_(std::chrono::steady_clock::now()) {}
    // After a frame was put on the screen.
    void framePresented();
    // After every frame, windowed or headless.
    void frameDone(const engine::Runtime& runtime);

private:
    long msSinceLaunch() const;

    std::chrono::steady_clock::time_point launched_;
    bool presented_ = false;
    bool playable_ = false;
};

} // namespace coachline
