#pragma once
// Where the preference store keeps its values: a SQLite file, or memory for tests.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace owl {

using PrefValue = std::variant<int, float>;

class PrefBackend {
  public:
    virtual ~PrefBackend() = default;
    [[nodiscard]] virtual std::optional<PrefValue> read(std::string_view key) const = 0;
    // Durable before it returns, unless a group is open: then durable when the group ends.
    // False when the store did not take it (locked by another process, disk full): then nothing
    // of it is kept, and an open group is given up whole.
    virtual bool write(std::string_view key, const PrefValue& value) = 0;
    // The writes between these two land together or not at all. False when the group could not
    // start or was not kept.
    virtual bool beginGroup() { return true; }
    virtual bool endGroup() { return true; }
    // Whether a write waits a while for a lock that another process holds, or fails at once: a
    // store that retries every few frames must not hold the frame up.
    virtual void waitForLocks(bool wait) { (void)wait; }
    // Why the last write that failed was not kept.
    [[nodiscard]] virtual std::string lastError() const { return {}; }
    // Every stored entry, sorted by key.
    [[nodiscard]] virtual std::map<std::string, PrefValue> entries() const = 0;
};

class MemoryPrefBackend final : public PrefBackend {
  public:
    [[nodiscard]] std::optional<PrefValue> read(std::string_view key) const override;
    bool write(std::string_view key, const PrefValue& value) override;
    [[nodiscard]] std::map<std::string, PrefValue> entries() const override {
        return {values_.begin(), values_.end()};
    }

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace owl
