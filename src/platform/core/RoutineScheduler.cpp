#include "core/RoutineScheduler.h"

#include "core/Time.h"

namespace owl {

namespace {
// Waits are compared with a small tolerance so that sums of frame deltas that land a hair
// under the target (0.05 s as three 1/60 s frames) do not cost a whole extra frame.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_)
        if (slot.handle) slot.handle.destroy();
}

void RoutineScheduler::start(const Component* owner, TimedRoutine routine, const Time& time) {
    TimedRoutine::Handle handle = routine.release();
    if (!handle) return;
    slots_.push_back(Slot{handle, owner, WaitKind::NextFrame, 0, time.frameCount(), true, false});
    step(slots_.back(), time);
}

void RoutineScheduler::step(Slot& slot, const Time& time) {
    slot.running = true;
    ++running_;
    // The routine to go on with is the innermost one the chain is awaiting.
    slot.handle.promise().current.resume();
    --running_;
    slot.running = false;
    if (slot.handle.done() || !slot.alive) {
        // Finished, or its owner went away while it ran.
        slot.handle.destroy();
        slot.handle = {};
        if (slot.alive) ++deadCount_;
        slot.alive = false;
        return;
    }
    const WaitRequest& wait = slot.handle.promise().wait;
    slot.kind = wait.kind;
    slot.frame = time.frameCount();
    switch (wait.kind) {
        case WaitKind::GameSeconds:
            slot.until = time.gameTime() + wait.seconds;
            break;
        case WaitKind::RealSeconds:
            slot.until = time.realTime() + wait.seconds;
            break;
        case WaitKind::NextFrame:
            slot.until = 0;
            break;
    }
}

void RoutineScheduler::resumeDue(const Time& time) {
    // Routines started during this pass wait for the next one.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots_[i];
        if (!slot.alive) continue;
        bool due = false;
        switch (slot.kind) {
            case WaitKind::NextFrame:
                due = time.frameCount() > slot.frame;
                break;
            case WaitKind::GameSeconds:
                due = time.gameTime() + kTimeTolerance >= slot.until;
                break;
            case WaitKind::RealSeconds:
                due = time.realTime() + kTimeTolerance >= slot.until;
                break;
        }
        if (due) step(slot, time);
    }
    compact();
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (Slot& slot : slots_) {
        if (!slot.alive || slot.owner != owner) continue;
        slot.alive = false;
        ++deadCount_;
        // A routine that is running right now is destroyed when its step returns; the others
        // can go at once.
        if (!slot.running && slot.handle) {
            slot.handle.destroy();
            slot.handle = {};
        }
    }
    compact();
}

void RoutineScheduler::compact() {
    if (running_ > 0 || deadCount_ == 0 || deadCount_ * 4 < slots_.size()) return;
    std::erase_if(slots_, [](Slot& slot) {
        if (slot.alive) return false;
        if (slot.handle) slot.handle.destroy();
        return true;
    });
    deadCount_ = 0;
}

std::size_t RoutineScheduler::runningCount() const noexcept {
    return slots_.size() - deadCount_;
}

}  // namespace owl
