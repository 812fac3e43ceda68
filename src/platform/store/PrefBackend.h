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
    virtual void write(std::string_view key, const PrefValue& value) = 0;
    // The writes between these two land together or not at all.
    virtual void beginGroup() {}
    virtual void endGroup() {}
    // Every stored entry, sorted by key.
    [[nodiscard]] virtual std::map<std::string, PrefValue> entries() const = 0;
};

class MemoryPrefBackend final : public PrefBackend {
  public:
    [[nodiscard]] std::optional<PrefValue> read(std::string_view key) const override;
    void write(std::string_view key, const PrefValue& value) override;
    [[nodiscard]] std::map<std::string, PrefValue> entries() const override {
        return {values_.begin(), values_.end()};
    }

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace owl
