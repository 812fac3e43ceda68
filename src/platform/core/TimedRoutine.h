#pragma once
// Timed routines: C++20 coroutines run on the main loop. A routine `co_await`s a wait in game
// time, a wait in real time or the next frame; the engine resumes it when the wait is over.
#include <coroutine>
#include <exception>
#include <utility>

namespace owl {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
};

class TimedRoutine {
  public:
    struct promise_type {
        WaitRequest wait;
        TimedRoutine get_return_object() {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at birth so the scheduler can own it before its first step runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game logic has no exceptions; one escaping a routine is a bug worth stopping on.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&&) = delete;
    TimedRoutine(const TimedRoutine&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the scheduler.
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }

  private:
    explicit TimedRoutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle handle) const noexcept {
        handle.promise().wait = request;
    }
    void await_resume() const noexcept {}
};

// Waits that many seconds of game time (stops while the time scale is 0).
inline WaitAwaiter waitGameSeconds(double seconds) {
    return {{WaitKind::GameSeconds, seconds}};
}
// Waits that many seconds of real time (ignores the time scale).
inline WaitAwaiter waitRealSeconds(double seconds) {
    return {{WaitKind::RealSeconds, seconds}};
}
// Waits until the next frame.
inline WaitAwaiter nextFrame() {
    return {{WaitKind::NextFrame, 0}};
}

}  // namespace owl
