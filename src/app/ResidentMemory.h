#pragma once
// How much of the machine's memory the game holds: the resident size the kernel reports.
#include <istream>

namespace owl {

class ResidentMemory {
  public:
    // Of this process, in megabytes; 0 where the system does not say.
    [[nodiscard]] static double megabytes();
    // Read from a /proc/<pid>/status listing (its VmRSS line, in kB); 0 without one.
    [[nodiscard]] static double megabytesFromStatus(std::istream& status);
};

}  // namespace owl
