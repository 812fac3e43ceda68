#pragma once
// A store under test that keeps its own record of every write, apart from the store: before a
// write "intent" with the key and value, after it returns "returned"; around a group "group",
// then "commit" before its commit and "committed" once the commit returned; "refused" where the
// store did not take a write or a group. Each record is one write(2) to a file opened for
// appending, so a SIGKILL loses no record the kernel took, and a record cut short announces
// nothing. The checker replays the record to know exactly what must be in the store after the kill,
// and the one write or group that may be under way.
//
// A fault can be injected, to show the checker sees it (set by the crash program's command line
// only): LoseLastWrite holds each write back until the next one comes, as a store that answers
// before it keeps would; SplitGroups commits a group's writes one by one, on a slow disk
// (a tenth of a second each), so that kills land between them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/PrefBackend.h"

namespace owl::test {

enum class StoreFault { None, LoseLastWrite, SplitGroups };

class RecordingBackend final : public PrefBackend {
  public:
    RecordingBackend(std::unique_ptr<PrefBackend> inner, const std::filesystem::path& record,
                     StoreFault fault);
    ~RecordingBackend() override;
    RecordingBackend(const RecordingBackend&) = delete;
    RecordingBackend& operator=(const RecordingBackend&) = delete;

    [[nodiscard]] std::optional<PrefValue> read(std::string_view key) const override;
    bool write(std::string_view key, const PrefValue& value) override;
    bool beginGroup() override;
    bool endGroup() override;
    void waitForLocks(bool wait) override { inner_->waitForLocks(wait); }
    [[nodiscard]] std::string lastError() const override { return inner_->lastError(); }
    [[nodiscard]] std::map<std::string, PrefValue> entries() const override;

    // One record line: "intent int KEY VALUE", "intent float KEY VALUE", or a bare word.
    static std::string intentLine(std::string_view key, const PrefValue& value);

  private:
    void record(const std::string& line) const;

    std::unique_ptr<PrefBackend> inner_;
    int fd_ = -1;
    StoreFault fault_;
    int depth_ = 0;
    std::optional<std::pair<std::string, PrefValue>> held_;  // LoseLastWrite's write held back
};

}  // namespace owl::test
