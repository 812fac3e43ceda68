#include "app/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace owl {

ProfileLock::ProfileLock(const std::filesystem::path& profileDir) {
    std::error_code ec;
    std::filesystem::create_directories(profileDir, ec);
    const std::filesystem::path file = profileDir / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that cannot be written has no lock file; the store then keeps the run in memory,
    // so there is nothing two games could spoil.
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        if (heldElsewhere_)
            error_ = "the profile " + profileDir.string() +
                     " is in use by another game of Owl Route; close it first (or pick another "
                     "profile with --profile)";
        ::close(fd_);
        fd_ = -1;
    }
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace owl
