#pragma once
// One game per profile: held for the whole run, so a second game started on the same profile
// refuses before it writes anything instead of racing the first one's writes. The lock is the
// operating system's, so a game that crashed holds nothing.
#include <filesystem>
#include <string>

namespace owl {

class ProfileLock {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3.lock";

    // Takes the profile's lock; `error()` says why not when another game holds it.
    explicit ProfileLock(const std::filesystem::path& profileDir);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // True when another game holds the profile; the run must not go on.
    [[nodiscard]] bool heldElsewhere() const noexcept { return heldElsewhere_; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

  private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string error_;
};

}  // namespace owl
