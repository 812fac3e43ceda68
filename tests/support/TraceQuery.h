#pragma once
// The trace read as data: every line parsed as JSON, picked by kind and by field values, numbers
// compared as numbers (so 0.57 never stands for 0.575) within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace owl::test {

using Json = nlohmann::json;

// The trace writes six decimals; two numbers this close are the same number.
inline constexpr double kTraceTolerance = 1e-6;

// Equal values; numbers (also inside arrays) within `tolerance` of each other.
inline bool sameValue(const Json& a, const Json& b, double tolerance = kTraceTolerance) {
    if (a.is_number() && b.is_number())
        return std::abs(a.get<double>() - b.get<double>()) <= tolerance;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i], tolerance)) return false;
        return true;
    }
    return a == b;
}

// A number field of a trace entry; -1 when the entry has no such number.
inline double numberOf(const Json& entry, const std::string& field) {
    const auto it = entry.find(field);
    return it != entry.end() && it->is_number() ? it->get<double>() : -1.0;
}

// Trace entries picked so far, in trace order; each `where` narrows them.
class TraceQuery {
  public:
    TraceQuery() = default;
    explicit TraceQuery(std::vector<Json> entries) : entries_(std::move(entries)) {}

    [[nodiscard]] TraceQuery where(const std::function<bool(const Json&)>& keep) const {
        std::vector<Json> kept;
        for (const auto& e : entries_)
            if (keep(e)) kept.push_back(e);
        return TraceQuery(std::move(kept));
    }
    // Entries whose `field` holds `value`.
    [[nodiscard]] TraceQuery where(const std::string& field, const Json& value,
                                   double tolerance = kTraceTolerance) const {
        return where([&](const Json& e) {
            const auto it = e.find(field);
            return it != e.end() && sameValue(*it, value, tolerance);
        });
    }
    // Entries whose text `field` begins with `prefix` (numbered objects: "passenger0", ...).
    [[nodiscard]] TraceQuery startingWith(const std::string& field,
                                          const std::string& prefix) const {
        return where([&](const Json& e) {
            const auto it = e.find(field);
            return it != e.end() && it->is_string() && it->get<std::string>().starts_with(prefix);
        });
    }
    // Entries that have `field` at all.
    [[nodiscard]] TraceQuery with(const std::string& field) const {
        return where([&](const Json& e) { return e.contains(field); });
    }
    // Entries whose number `field` is at least `low` (within the tolerance).
    [[nodiscard]] TraceQuery atLeast(const std::string& field, double low) const {
        return where([&](const Json& e) {
            return e.contains(field) && e[field].is_number() &&
                   e[field].get<double>() >= low - kTraceTolerance;
        });
    }
    // Entries whose number `field` is below `high` (by more than the tolerance).
    [[nodiscard]] TraceQuery below(const std::string& field, double high) const {
        return where([&](const Json& e) {
            return e.contains(field) && e[field].is_number() &&
                   e[field].get<double>() < high - kTraceTolerance;
        });
    }
    // Entries from game time `t` on.
    [[nodiscard]] TraceQuery since(double t) const { return atLeast("t", t); }

    [[nodiscard]] std::size_t count() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] const Json& operator[](std::size_t i) const {
        if (i < entries_.size()) return entries_[i];
        ADD_FAILURE() << "the trace has no entry " << i << " here, only " << entries_.size();
        return missing();
    }
    [[nodiscard]] const Json& first() const { return (*this)[0]; }
    [[nodiscard]] const Json& last() const {
        return (*this)[entries_.empty() ? 0 : entries_.size() - 1];
    }
    // The game time of the first entry; -1 when there is none.
    [[nodiscard]] double firstTime() const { return timeOf(0); }
    [[nodiscard]] double timeOf(std::size_t i) const {
        return i < entries_.size() ? numberOf(entries_[i], "t") : -1.0;
    }
    // One field of every entry, in order.
    [[nodiscard]] std::vector<Json> values(const std::string& field) const {
        std::vector<Json> found;
        for (const auto& e : entries_) found.push_back(e.value(field, Json()));
        return found;
    }
    [[nodiscard]] const std::vector<Json>& entries() const { return entries_; }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }

  private:
    static const Json& missing() {
        static const Json none;
        return none;
    }
    std::vector<Json> entries_;
};

// A whole trace, one parsed entry a line.
class ParsedTrace {
  public:
    // Adds one trace line; a line that is not a JSON object fails the test.
    void add(const std::string& line) {
        Json entry = Json::parse(line, nullptr, false);
        if (!entry.is_object()) {
            ADD_FAILURE() << "a trace line that is not a JSON object: " << line;
            return;
        }
        entries_.push_back(std::move(entry));
    }
    [[nodiscard]] TraceQuery all() const { return TraceQuery(entries_); }
    // Entries of one kind ("sound", "scene", "pref", ...).
    [[nodiscard]] TraceQuery of(const std::string& kind) const { return all().where("kind", kind); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::vector<Json>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

  private:
    std::vector<Json> entries_;
};

}  // namespace owl::test
