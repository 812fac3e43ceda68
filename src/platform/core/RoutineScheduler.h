#pragma once
// Owns the running timed routines and resumes those whose wait is over, in start order.
#include <cstdint>
#include <deque>

#include "core/TimedRoutine.h"

namespace owl {

class Component;
class Time;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait, then keeps it until it ends.
    void start(const Component* owner, TimedRoutine routine, const Time& time);
    // Resumes every routine whose wait is over.
    void resumeDue(const Time& time);
    // Ends every routine owned by `owner` (its component is being destroyed).
    void stopOwnedBy(const Component* owner);
    [[nodiscard]] std::size_t runningCount() const noexcept;

  private:
    struct Slot {
        TimedRoutine::Handle handle;  // the outermost routine of its chain
        const Component* owner;
        WaitKind kind;
        double until;
        std::int64_t frame;
        bool alive;
        bool running;
    };
    void step(Slot& slot, const Time& time);
    void compact();

    // A deque, because routines started while another one runs must not move the slots.
    std::deque<Slot> slots_;
    std::size_t deadCount_ = 0;
    int running_ = 0;  // routines in the middle of a step (a routine may start another)
};

}  // namespace owl
