#pragma once
// The debug console: one sink for diagnostic lines, mirrored into the trace.
#include <deque>
#include <string>
#include <string_view>

namespace owl {

class Trace;

class DebugConsole {
public:
    explicit DebugConsole(Trace& trace) : trace_(trace) {}
    void log(std::string_view text);
    // The most recent lines, oldest first (bounded).
    [[nodiscard]] const std::deque<std::string>& lines() const noexcept { return lines_; }
    void setEcho(bool echo) noexcept { echo_ = echo; }

private:
    static constexpr std::size_t kKeptLines = 500;
    Trace& trace_;
    std::deque<std::string> lines_;
    bool echo_ = false;
};

}  // namespace owl
