#pragma once
// An ad flag that network events may set from another thread; a copy of the controller starts
// with the flag's value at the time.
#include <atomic>

namespace owl {

class CopyableFlag : public std::atomic<bool> {
  public:
    using std::atomic<bool>::atomic;
    using std::atomic<bool>::operator=;
    CopyableFlag(const CopyableFlag& other) noexcept : std::atomic<bool>(other.load()) {}
    CopyableFlag& operator=(const CopyableFlag&) = delete;
};

}  // namespace owl
