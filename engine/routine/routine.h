#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/component.h"

namespace engine {

// What a suspended routine is waiting for.
struct Wake {
    enum class Kind { Now, ScaledTime, RealTime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::Now;
    double deadline = 0;
    std::function<bool()> until;
};

class Routine;

// The runtime's record of one started routine.
struct RoutineState {
    Component* owner = nullptr;
    std::coroutine_handle<> current; // innermost suspended frame
    std::coroutine_handle<> root;
    Wake wake;
    int64_t suspendedFrame = 0;
    bool done = false;
    bool dropped = false;
    bool running = false;

    ~RoutineState();
    void resume();
    void drop();
};

// A timed routine: a coroutine owned by a component (see Component::startRoutine). Inside one,
// `co_await waitScaled(s)`, `waitReal(s)`, `nextFrame()`, `endOfFrame()`, `waitUntil(pred)`, or
// `co_await other()` to run another routine to its end before going on.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Awaiting a routine runs it inside the caller, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Wake wake;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits in scaled time: stands still while the time scale is 0.
detail::WaitAwaiter waitScaled(double seconds);
// Waits in real time: runs on while the game is paused.
detail::WaitAwaiter waitReal(double seconds);
detail::WaitAwaiter nextFrame();
detail::WaitAwaiter endOfFrame();
// Checked once a frame, after update.
detail::WaitAwaiter waitUntil(std::function<bool()> condition);

} // namespace engine
