#pragma once
// Timed routines: C++20 coroutines run on the main loop. A routine `co_await`s a wait in game
// time, a wait in real time, the next frame or another routine; the engine resumes it when the
// wait is over.
//
// Awaiting a routine (`co_await fadeOverlay(...)`) runs it at once up to its first wait and
// resumes the awaiting routine the moment it ends, in the same frame, exactly as if its body
// were written inline. The scheduler sees only the outermost routine: its promise records the
// routine running now and the wait it asked for, and destroying it ends the whole chain.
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
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Set on the outermost routine only: the wait the chain asked for, and the innermost
        // routine, the one to resume when that wait is over.
        WaitRequest wait;
        Handle current;
        // The outermost routine of the chain (itself when nothing awaits it) and the routine
        // awaiting this one, resumed when it ends.
        Handle outermost;
        Handle awaiting;

        TimedRoutine get_return_object() {
            const Handle self = Handle::from_promise(*this);
            current = self;
            outermost = self;
            return TimedRoutine(self);
        }
        // Suspended at birth so the scheduler, or the routine awaiting it, owns it before its
        // first step runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct HandBack {
            [[nodiscard]] bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle ended) const noexcept {
                promise_type& promise = ended.promise();
                if (!promise.awaiting) return std::noop_coroutine();
                promise.outermost.promise().current = promise.awaiting;
                return promise.awaiting;
            }
            void await_resume() const noexcept {}
        };
        // An awaited routine hands control straight back to the one awaiting it.
        HandBack final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game logic has no exceptions; one escaping a routine is a bug worth stopping on.
        void unhandled_exception() noexcept { std::terminate(); }
    };

    TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&&) = delete;
    TimedRoutine(const TimedRoutine&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to the scheduler.
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }

    // Awaiting a routine: the awaiter owns it for the length of the `co_await`, inside the
    // awaiting routine's frame, so destroying that frame destroys it too.
    struct Awaiter {
        explicit Awaiter(Handle awaited) noexcept : inner(awaited) {}
        ~Awaiter() {
            if (inner) inner.destroy();
        }
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Handle inner;
        [[nodiscard]] bool await_ready() const noexcept { return !inner; }
        std::coroutine_handle<> await_suspend(Handle outer) const noexcept {
            promise_type& promise = inner.promise();
            promise.awaiting = outer;
            promise.outermost = outer.promise().outermost;
            promise.outermost.promise().current = inner;
            return inner;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter(release()); }

  private:
    explicit TimedRoutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle handle) const noexcept {
        handle.promise().outermost.promise().wait = request;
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
