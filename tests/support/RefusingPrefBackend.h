#pragma once
// A store's disk that refuses writes while `refusing` is set, as a full disk or a file locked
// by another process would, and records every commit it took and every try it refused.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/PrefBackend.h"

namespace owl::test {

class RefusingPrefBackend final : public PrefBackend {
  public:
    using Commit = std::vector<std::pair<std::string, PrefValue>>;
    struct Record {
        bool refusing = false;
        int refused = 0;              // writes and group starts turned away
        bool waitsForLocks = true;    // as the store last asked
        std::vector<Commit> commits;  // what reached the disk, one entry per commit
        MemoryPrefBackend disk;
    };

    explicit RefusingPrefBackend(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    [[nodiscard]] std::optional<PrefValue> read(std::string_view key) const override {
        return record_->disk.read(key);
    }
    bool write(std::string_view key, const PrefValue& value) override {
        if (record_->refusing) {
            ++record_->refused;
            staged_.reset();
            return false;
        }
        if (staged_) {
            staged_->emplace_back(std::string(key), value);
            return true;
        }
        record_->disk.write(key, value);
        record_->commits.push_back({{std::string(key), value}});
        return true;
    }
    bool beginGroup() override {
        if (record_->refusing) {
            ++record_->refused;
            return false;
        }
        staged_.emplace();
        return true;
    }
    bool endGroup() override {
        if (!staged_) return true;
        for (const auto& [key, value] : *staged_) record_->disk.write(key, value);
        record_->commits.push_back(std::move(*staged_));
        staged_.reset();
        return true;
    }
    void waitForLocks(bool wait) override { record_->waitsForLocks = wait; }
    [[nodiscard]] std::string lastError() const override { return "database or disk is full"; }
    [[nodiscard]] std::map<std::string, PrefValue> entries() const override {
        return record_->disk.entries();
    }

  private:
    std::shared_ptr<Record> record_;
    std::optional<Commit> staged_;
};

}  // namespace owl::test
