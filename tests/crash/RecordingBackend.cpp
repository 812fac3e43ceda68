/*
 * Wraps another preference store and writes a line to a record file before and after the calls
 * that change it, so that WriteRecord::replay can tell what had returned when the process was
 * killed. The intent must be on record before the inner store is touched, and the answer only
 * after it came back. The injected faults change what reaches the inner store, while the record
 * goes on as for a sound one.
 */
#include "crash/RecordingBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace owl::test {

RecordingBackend::RecordingBackend(std::unique_ptr<PrefBackend> inner,
                                   const std::filesystem::path& record, StoreFault fault)
    : inner_(std::move(inner)), fault_(fault) {
    fd_ = ::open(record.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

RecordingBackend::~RecordingBackend() {
    if (fd_ >= 0) ::close(fd_);
}

std::string RecordingBackend::intentLine(std::string_view key, const PrefValue& value) {
    char number[32];
    if (std::holds_alternative<int>(value))
        std::snprintf(number, sizeof number, "int %d", std::get<int>(value));
    else  // nine digits give back the same float
        std::snprintf(number, sizeof number, "float %.9g",
                      static_cast<double>(std::get<float>(value)));
    // The number comes before the key, the order in which replay reads them: 3 for "sound" gives
    // "intent int 3 sound". Keys must hold no spaces.
    return std::string("intent ") + number + " " + std::string(key);
}

void RecordingBackend::record(const std::string& line) const {
    const std::string text = line + "\n";
    // One call, so the record is whole or (cut by the kill) never announced anything.
    if (fd_ >= 0 && ::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::fprintf(stderr, "crash test: the write record is short\n");
}

std::optional<PrefValue> RecordingBackend::read(std::string_view key) const {
    if (held_ && held_->first == key) return held_->second;
    return inner_->read(key);
}

bool RecordingBackend::write(std::string_view key, const PrefValue& value) {
    record(intentLine(key, value));
    bool kept = true;
    if (fault_ == StoreFault::LoseLastWrite) {
        // Writing a=1 and then b=2 passes on a while b waits here, so a kill now loses b although
        // it is recorded as returned.
        if (held_) kept = inner_->write(held_->first, held_->second);
        held_.emplace(std::string(key), value);
    } else {
        kept = inner_->write(key, value);
        if (fault_ == StoreFault::SplitGroups && depth_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    record(kept ? "returned" : "refused");
    return kept;
}

bool RecordingBackend::beginGroup() {
    // Only the outermost group is recorded and passed on; inner ones just count.
    if (depth_++ > 0) return true;
    record("group");
    // With no group open in the inner store, it takes the writes one at a time.
    return fault_ == StoreFault::SplitGroups || inner_->beginGroup();
}

bool RecordingBackend::endGroup() {
    if (--depth_ > 0) return true;
    record("commit");
    const bool kept = fault_ == StoreFault::SplitGroups || inner_->endGroup();
    record(kept ? "committed" : "refused");
    return kept;
}

std::map<std::string, PrefValue> RecordingBackend::entries() const {
    auto all = inner_->entries();
    if (held_) all[held_->first] = held_->second;
    return all;
}

}  // namespace owl::test
