#pragma once

#include <chrono>
#include <functional>

namespace engine {

class Runtime;

// Calendar time for waits that go on while the game is closed (a timed unlock), a service of the
// runtime. It reads the system clock unless told otherwise: headless runs follow their simulated
// real time from the moment they start, so a script's `wait` moves it, and tests can set it.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    static WallClock& of(Runtime& runtime);

    TimePoint now() const { return source_ ? source_() : std::chrono::system_clock::now(); }
    // nullptr goes back to the system clock.
    void setSource(Source source) { source_ = std::move(source); }
    // From now on the clock stands at `start` plus the runtime's real time since this call.
    void followRuntime(const Runtime& runtime, TimePoint start);

private:
    Source source_;
};

} // namespace engine
