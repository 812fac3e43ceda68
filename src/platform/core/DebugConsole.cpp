/*
 * Writes lines from the constructing thread at once and queues the others until
 * flushFromOtherThreads.
 */
#include "core/DebugConsole.h"

#include "core/Trace.h"

namespace owl {

void DebugConsole::log(std::string_view text) {
    if (std::this_thread::get_id() != mainThread_) {
        std::lock_guard lock(pendingMutex_);
        pending_.emplace_back(text);
        return;
    }
    write(text);
}

void DebugConsole::flushFromOtherThreads() {
    std::vector<std::string> lines;
    {
        // Swapping the queue out keeps the lock short; writing happens after its release.
        std::lock_guard lock(pendingMutex_);
        lines.swap(pending_);
    }
    for (const std::string& line : lines) write(line);
}

void DebugConsole::write(std::string_view text) {
    lines_.emplace_back(text);
    // The 501st line pushes out the oldest.
    if (lines_.size() > kKeptLines) lines_.pop_front();
    trace_.line("log").str("text", text);
}

}  // namespace owl
