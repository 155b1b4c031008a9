/*
 * Turns the frame callbacks into console lines of elapsed milliseconds. Both measure from
 * launched_ on the steady clock, so a change of the system time cannot distort the figures.
 */
#include "app/launch_clock.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "game/state/numbering.h"

namespace coachline {

long LaunchClock::msSinceLaunch() const {
    auto since = std::chrono::steady_clock::now() - launched_;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void LaunchClock::framePresented() {
    if (presented_) return;
    presented_ = true;
    engine::Console::log("First frame presented after " + std::to_string(msSinceLaunch()) + " ms");
}

void LaunchClock::frameDone(const engine::Runtime& runtime) {
    bool gameplay = false, environment = false;
    runtime.forEachLoadedScene([&](const engine::Scene& s) {
        gameplay = gameplay || s.buildIndex() == game::kGameplayScene;
        environment = environment || s.buildIndex() == game::kDayEnvironment || s.buildIndex() == game::kNightEnvironment;
    });
    bool playable = gameplay && environment;
    // playable_ still holds the previous frame's answer here, so the line comes only on the change
    // to playable; a frame with either part missing arms it again.
    if (playable && !playable_) engine::Console::log("Level playable after " + std::to_string(msSinceLaunch()) + " ms");
    playable_ = playable;
}

} // namespace coachline
