/*
 * Scans the kernel's status text for one field and converts it to megabytes.
 */
#include "app/ResidentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace owl {

double ResidentMemory::megabytes() {
    std::ifstream status("/proc/self/status");
    return status ? megabytesFromStatus(status) : 0.0;
}

double ResidentMemory::megabytesFromStatus(std::istream& status) {
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmRSS:")) continue;
        // Drops the six characters of the label; extraction skips blanks, so "VmRSS:  2048 kB"
        // gives 2.0.
        std::istringstream fields(line.substr(6));
        double kilobytes = 0;
        return fields >> kilobytes ? kilobytes / 1024.0 : 0.0;
    }
    return 0.0;
}

}  // namespace owl
