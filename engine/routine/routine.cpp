/*
 * Runs coroutines that can wait and can await one another. RoutineState::resume() continues the
 * innermost suspended frame, `current`; awaiting a child moves `current` down to it, and the
 * child's end moves it back to the parent. A wait stores its Wake in the state and suspends, which
 * returns control to the caller of resume(). Frames are destroyed only while none of them is
 * executing.
 */
#include "engine/routine/routine.h"

#include <exception>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"

namespace engine {

RoutineState::~RoutineState() {
    if (root) root.destroy();
}

void RoutineState::resume() {
    if (done || dropped || !current) return;
    ENGINE_ASSERT(!running, "a routine was resumed from inside its own step");
    running = true;
    current.resume();
    running = false;
    // The step has returned, so the frames are suspended and may be destroyed. This also finishes
    // a drop() that came during the step.
    if (dropped || done) {
        done = true;
        if (root) {
            root.destroy();
            root = {};
            current = {};
        }
    }
}

void RoutineState::drop() {
    dropped = true;
    if (running) return; // the frame is on the stack: freed when it suspends
    done = true;
    if (root) {
        root.destroy();
        root = {};
        current = {};
    }
}

// With a parent waiting, control jumps straight into it within the same resume(). The outermost
// routine has none: it sets `done`, and the no-op handle returns to resume(), which frees the
// frame.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// The exception ends here. The coroutine then reaches its final suspend as after a normal end, so
// a parent awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Console::log(std::string("a routine stopped on an error: ") + e.what());
    } catch (...) {
        Console::log("a routine stopped on an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child shares its parent's state and starts at once, in the same step. Recording `parent` as
// continuation is what lets FinalAwaiter return to it.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->current = handle_;
    return handle_;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) return;
    state->wake = std::move(wake);
    state->current = h;
    if (auto* rt = Runtime::tryCurrent()) state->suspendedFrame = rt->time().frameCount();
}
} // namespace detail

namespace {
double scaledNow() { return Runtime::current().time().time(); }
double realNow() { return Runtime::current().time().realtimeSinceStartup(); }
} // namespace

// The deadline is absolute and fixed when the function is called: at time 12, waitScaled(1.5)
// waits for 13.5.
detail::WaitAwaiter waitScaled(double seconds) { return {Wake{Wake::Kind::ScaledTime, scaledNow() + seconds, {}}}; }
detail::WaitAwaiter waitReal(double seconds) { return {Wake{Wake::Kind::RealTime, realNow() + seconds, {}}}; }
detail::WaitAwaiter nextFrame() { return {Wake{Wake::Kind::NextFrame, 0, {}}}; }
detail::WaitAwaiter endOfFrame() { return {Wake{Wake::Kind::EndOfFrame, 0, {}}}; }
detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {Wake{Wake::Kind::Until, 0, std::move(condition)}};
}

} // namespace engine
