/*
 * Ties a runtime's calendar clock to that runtime's own real time.
 */
#include "engine/core/wall_clock.h"

#include "engine/core/runtime.h"

namespace engine {

WallClock& WallClock::of(Runtime& runtime) { return runtime.service<WallClock>(); }

void WallClock::followRuntime(const Runtime& runtime, TimePoint start) {
    // The source keeps this pointer, so the runtime must outlive it. With at 3 and a later reading
    // of 63, it returns start plus 60 seconds.
    const Runtime* rt = &runtime;
    const double at = runtime.time().realtimeSinceStartup();
    source_ = [rt, start, at] {
        const std::chrono::duration<double> since(rt->time().realtimeSinceStartup() - at);
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
    };
}

} // namespace engine
