#pragma once
// The preference store as the game uses it: integers and floats under string keys, each read
// with a default. Writes are durable when they return and are traced.
#include <memory>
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

    // For tools (the preference dump), not for game code.
    [[nodiscard]] const PrefBackend& backend() const noexcept { return *backend_; }

  private:
    void traceWrite(std::string_view key, const PrefValue& value);

    std::unique_ptr<PrefBackend> backend_;
    Trace& trace_;
    int groupDepth_ = 0;
    std::vector<std::pair<std::string, PrefValue>> untraced_;  // written in the open group
};

}  // namespace owl
