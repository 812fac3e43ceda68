#pragma once
// What a RecordingBackend's record says must be in the store: every write that returned
// outside a group and every group whose commit returned, on top of what was there before; and
// the one write or group that may have been under way when the process died, which must then be
// there whole or not at all.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/PrefBackend.h"

namespace owl::test {

class WriteRecord {
  public:
    using Store = std::map<std::string, PrefValue>;

    static WriteRecord replay(const std::filesystem::path& record, const Store& before);
    // What a process that knew its own writes says: `kept` must be there, `underWay` (one
    // write, or a group's writes) whole or not at all.
    static WriteRecord of(Store kept, std::vector<std::pair<std::string, PrefValue>> underWay);

    // Why `after` is not a store the record allows, one line each; empty when it is.
    [[nodiscard]] std::string problems(const Store& after) const;

    [[nodiscard]] const Store& kept() const noexcept { return kept_; }
    [[nodiscard]] bool writeUnderWay() const noexcept { return !underWay_.empty(); }
    [[nodiscard]] bool groupUnderWay() const noexcept { return underWay_.size() > 1; }
    // Writes that returned (a group's once it committed).
    [[nodiscard]] int returnedWrites() const noexcept { return returned_; }
    [[nodiscard]] int committedGroups() const noexcept { return groups_; }

  private:
    Store kept_;
    std::vector<std::pair<std::string, PrefValue>> underWay_;
    // The writes of a group whose commit had not begun: none of them may be there.
    std::vector<std::pair<std::string, PrefValue>> uncommitted_;
    int returned_ = 0;
    int groups_ = 0;
};

}  // namespace owl::test
