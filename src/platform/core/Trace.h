#pragma once
// The observable record of a run: one JSON object per line, written by the engine objects that
// change, never by game code. Lines carry the frame number and the three clocks.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/Math.h"

namespace owl {

class TraceLine;

class Trace {
  public:
    struct Stamp {
        std::int64_t frame = 0;
        double gameTime = 0, realTime = 0, sceneTime = 0;
    };

    // Lines go to `out` (not owned); null disables the trace.
    void setSink(std::ostream* out) { out_ = out; }
    // A second listener, used by tests to collect lines in memory.
    void setListener(std::function<void(const std::string&)> listener) {
        listener_ = std::move(listener);
    }
    [[nodiscard]] bool enabled() const noexcept { return out_ != nullptr || listener_ != nullptr; }
    void setStamp(const Stamp& stamp) { stamp_ = stamp; }

    // Starts a line of the given kind; the line is written when the returned builder ends.
    TraceLine line(std::string_view kind);

  private:
    friend class TraceLine;
    void write(const std::string& line);

    std::ostream* out_ = nullptr;
    std::function<void(const std::string&)> listener_;
    Stamp stamp_;
};

// Builds one trace line field by field; does nothing when the trace is disabled.
class TraceLine {
  public:
    TraceLine(Trace* trace, std::string_view kind);
    TraceLine(const TraceLine&) = delete;
    TraceLine& operator=(const TraceLine&) = delete;
    ~TraceLine();

    TraceLine& str(std::string_view key, std::string_view value);
    TraceLine& num(std::string_view key, double value);
    TraceLine& num(std::string_view key, float value);
    TraceLine& num(std::string_view key, int value);
    TraceLine& num(std::string_view key, std::int64_t value);
    TraceLine& boolean(std::string_view key, bool value);
    TraceLine& vec(std::string_view key, const Vec3& value);
    TraceLine& rgba(std::string_view key, float r, float g, float b, float a);

  private:
    void key(std::string_view key);
    Trace* trace_;
    std::string text_;
};

// JSON helpers shared by the trace and the preference dump.
void appendJsonString(std::string& out, std::string_view text);
void appendJsonNumber(std::string& out, double value);
void appendJsonNumber(std::string& out, float value);

}  // namespace owl
