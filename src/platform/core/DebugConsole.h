#pragma once
// The debug console: one sink for diagnostic lines, mirrored into the trace. Lines written
// outside the main loop (ad SDK events) wait until the main loop's next frame.
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace owl {

class Trace;

class DebugConsole {
  public:
    explicit DebugConsole(Trace& trace) : trace_(trace), mainThread_(std::this_thread::get_id()) {}
    void log(std::string_view text);
    // The most recent lines, oldest first (bounded).
    [[nodiscard]] const std::deque<std::string>& lines() const noexcept { return lines_; }
    // Main loop: writes the lines that other threads logged since the last call.
    void flushFromOtherThreads();

  private:
    void write(std::string_view text);

    static constexpr std::size_t kKeptLines = 500;
    Trace& trace_;
    std::thread::id mainThread_;
    std::deque<std::string> lines_;
    std::mutex pendingMutex_;
    std::vector<std::string> pending_;
};

}  // namespace owl
