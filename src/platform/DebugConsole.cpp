/*
 * Stores each line, traces it and echoes it if asked.
 */
#include "platform/DebugConsole.h"

#include <iostream>

#include "platform/Trace.h"

namespace owl {

void DebugConsole::log(std::string_view text) {
    lines_.emplace_back(text);
    // One line enters per call, so one removal holds the limit.
    if (lines_.size() > kKeptLines) lines_.pop_front();
    trace_.line("log").str("text", text);
    if (echo_) std::clog << text << '\n';
}

}  // namespace owl
