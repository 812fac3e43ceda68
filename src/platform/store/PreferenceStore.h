#pragma once
// The preference store as the game uses it: integers and floats under string keys, each read
// with a default. Writes are durable when they return and are traced.
//
// When the disk will not take a write (the file locked by another process beyond the store's
// wait, the disk full), the store keeps it: every read sees it, and it is written, with every
// write made since, as one commit at the next write or at a retry a little later (waiting
// longer each time), as soon as the disk takes writes again. Saving is never given up for the
// run.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EngineService.h"
#include "store/PrefBackend.h"

namespace owl {

class Engine;
class Trace;

class PreferenceStore : public EngineService {
  public:
    PreferenceStore(std::unique_ptr<PrefBackend> backend, Trace& trace);
    // The player's store, which the game registers with the engine before its first scene.
    [[nodiscard]] static PreferenceStore& of(const Engine& engine) noexcept;

    // The stored integer, or `defaultValue` when the key is absent or holds a float.
    [[nodiscard]] int getInt(std::string_view key, int defaultValue) const;
    [[nodiscard]] int getInt(std::string_view key) const { return getInt(key, 0); }
    void setInt(std::string_view key, int value);
    // The stored float, or `defaultValue` when the key is absent or holds an integer.
    [[nodiscard]] float getFloat(std::string_view key, float defaultValue) const;
    void setFloat(std::string_view key, float value);

    // Makes every write until it ends one commit: a grant's counter and unlock, a level's
    // finish and the next level's unlock, land together or not at all. Groups nest; the
    // outermost one commits. Writes in a group are traced when it commits, as that is when they
    // are kept.
    class Group {
      public:
        explicit Group(PreferenceStore& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

      private:
        PreferenceStore& store_;
    };
    [[nodiscard]] Group group() { return Group(*this); }

    // False while some writes wait for the disk to take them.
    [[nodiscard]] bool saving() const noexcept { return unsaved_.empty(); }
    // How many keys wait to be written, and why the disk last refused them.
    [[nodiscard]] std::size_t unsavedCount() const noexcept { return unsaved_.size(); }
    [[nodiscard]] const std::string& unsavedReason() const noexcept { return reason_; }
    // One more try before the run ends, waiting for a lock as long as a first write would;
    // true when nothing is left unsaved.
    bool saveBeforeExit();

    // The timed retry while writes wait; it never waits for a lock.
    void step(const Time& time, double realSeconds) override;

    // For tools (the preference dump), not for game code.
    [[nodiscard]] const PrefBackend& backend() const noexcept { return *backend_; }

  private:
    using Write = std::pair<std::string, PrefValue>;

    [[nodiscard]] const PrefValue* unsavedValue(std::string_view key) const;
    [[nodiscard]] std::optional<PrefValue> read(std::string_view key) const;
    void write(std::string_view key, const PrefValue& value);
    // Keeps `writes` (made just now, in order) on disk, or among the unsaved ones.
    void keep(std::vector<Write> writes);
    // Holds writes the disk refused (or that must follow those it refused) for a retry.
    void hold(std::vector<Write> writes);
    // Writes `writes` as one commit; false when the disk did not take them.
    bool commit(const std::vector<Write>& writes);
    bool retry();
    void traceWrite(std::string_view key, const PrefValue& value);

    std::unique_ptr<PrefBackend> backend_;
    Trace& trace_;
    int groupDepth_ = 0;
    std::vector<Write> group_;  // written in the open group, kept when it ends
    // Written but not yet on disk, one entry per key (their commit is one, so order within
    // it does not matter); what every read sees first.
    std::vector<Write> unsaved_;
    std::string reason_;
    double retryIn_ = 0;     // real seconds until the next timed retry
    double retryDelay_ = 0;  // the wait after that one
};

}  // namespace owl
