/*
 * Routes preference reads and writes between an open group, a list of unsaved values and the back
 * end. A write goes into the group while one is open, otherwise to the back end, and joins the
 * unsaved list if refused. That list being non-empty is itself the failing state: later writes
 * then join it instead of going out alone, and retry() commits it whole. A further write, step()
 * or saveBeforeExit() can trigger that retry.
 */
#include "store/PreferenceStore.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Trace.h"

namespace owl {

namespace {

// The timed retries while the disk refuses writes: soon at first, then less and less often.
constexpr double kFirstRetrySeconds = 0.5;
constexpr double kLongestRetrySeconds = 16.0;

}  // namespace

PreferenceStore& PreferenceStore::of(const Engine& engine) noexcept {
    return *engine.findService<PreferenceStore>();
}

// A null `backend` becomes an in-memory one, so the other methods use backend_ unchecked.
PreferenceStore::PreferenceStore(std::unique_ptr<PrefBackend> backend, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<MemoryPrefBackend>()),
      trace_(trace) {}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const auto value = read(key);
    // Kinds are not converted: after setFloat("a", 2.0f), getInt("a", 7) gives 7.
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    return defaultValue;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    write(key, value);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const auto value = read(key);
    if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
    return defaultValue;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    write(key, value);
}

// The pointer leads into group_ or unsaved_, so it holds only until either vector changes; read()
// copies the value at once.
const PrefValue* PreferenceStore::unsavedValue(std::string_view key) const {
    // The group may hold a key twice, so it is searched from the back: after writes of 1 then 2, a
    // read gives 2. It comes before unsaved_ because its values are newer.
    for (auto it = group_.rbegin(); it != group_.rend(); ++it)
        if (it->first == key) return &it->second;
    for (const auto& [unsavedKey, value] : unsaved_)
        if (unsavedKey == key) return &value;
    return nullptr;
}

std::optional<PrefValue> PreferenceStore::read(std::string_view key) const {
    if (!group_.empty() || !unsaved_.empty())
        if (const PrefValue* value = unsavedValue(key)) return *value;
    return backend_->read(key);
}

void PreferenceStore::write(std::string_view key, const PrefValue& value) {
    if (groupDepth_ > 0) {
        group_.emplace_back(std::string(key), value);
        return;
    }
    // Straight to the disk while it takes writes, as ever.
    if (saving() && backend_->write(key, value)) {
        traceWrite(key, value);
        return;
    }
    hold({{std::string(key), value}});
}

void PreferenceStore::keep(std::vector<Write> writes) {
    if (saving() && commit(writes)) {
        for (const auto& [key, value] : writes) traceWrite(key, value);
        return;
    }
    hold(std::move(writes));
}

void PreferenceStore::hold(std::vector<Write> writes) {
    // Taken before the loop, which makes saving() false by filling unsaved_.
    const bool wasSaving = saving();
    for (auto& write : writes) {
        // A key already held is overwritten in place: 5 held, then 8 written, leaves one entry
        // with 8.
        auto same = std::find_if(unsaved_.begin(), unsaved_.end(),
                                 [&](const Write& w) { return w.first == write.first; });
        if (same != unsaved_.end())
            same->second = write.second;
        else
            unsaved_.push_back(write);
    }
    // The game sees these values from now on, whether or not the disk has them yet.
    for (const auto& [key, value] : writes) traceWrite(key, value);
    if (!wasSaving) {
        (void)retry();  // every write is also a try for those held before it
        return;
    }
    reason_ = backend_->lastError();
    trace_.line("save").str("state", "failing").str("reason", reason_);
    // From now on a try that meets a lock gives up at once, so no frame waits for it.
    backend_->waitForLocks(false);
    retryDelay_ = kFirstRetrySeconds;
    retryIn_ = retryDelay_;
}

bool PreferenceStore::commit(const std::vector<Write>& writes) {
    // A single write is a commit by itself and needs no group.
    if (writes.size() == 1) return backend_->write(writes.front().first, writes.front().second);
    if (!backend_->beginGroup()) return false;
    for (const auto& [key, value] : writes)
        if (!backend_->write(key, value)) return false;  // the back end gave the group up
    return backend_->endGroup();
}

bool PreferenceStore::retry() {
    if (saving()) return true;
    // On failure unsaved_ stays whole for the next try, and the timer is left to step().
    if (!commit(unsaved_)) {
        reason_ = backend_->lastError();
        return false;
    }
    unsaved_.clear();
    reason_.clear();
    backend_->waitForLocks(true);
    trace_.line("save").str("state", "recovered");
    return true;
}

void PreferenceStore::step(const Time& time, double realSeconds) {
    (void)time;
    if (saving()) return;
    retryIn_ -= realSeconds;
    if (retryIn_ > 0 || retry()) return;
    // Waits between failed timed tries run 0.5, 1, 2, 4, 8, 16, then stay at 16 seconds.
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
    retryIn_ = retryDelay_;
}

bool PreferenceStore::saveBeforeExit() {
    if (saving()) return true;
    backend_->waitForLocks(true);
    if (retry()) return true;
    // A successful retry() leaves lock waiting on; after a failure it is switched off again for
    // later timed tries.
    backend_->waitForLocks(false);
    return false;
}

void PreferenceStore::traceWrite(std::string_view key, const PrefValue& value) {
    if (std::holds_alternative<int>(value))
        trace_.line("pref").str("key", key).num("value", std::get<int>(value));
    else
        trace_.line("pref").str("key", key).num("value", std::get<float>(value));
}

PreferenceStore::Group::Group(PreferenceStore& store) : store_(store) {
    ++store_.groupDepth_;
}

PreferenceStore::Group::~Group() {
    // Of two nested groups, the inner one takes the depth from 2 to 1 and stops here; its writes
    // stay in group_ for the outer one.
    if (--store_.groupDepth_ > 0) return;
    std::vector<Write> written;
    // Emptied before the commit, so these values neither hide later ones from reads nor get
    // committed again by the next group.
    written.swap(store_.group_);
    if (!written.empty()) store_.keep(std::move(written));
}

}  // namespace owl
