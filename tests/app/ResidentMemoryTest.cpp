// The resident size is read from the kernel's status listing of the process.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ResidentMemory.h"

namespace owl {
namespace {

TEST(ResidentMemory, ReadsTheResidentLineInKilobytes) {
    struct Case {
        const char* status;
        double megabytes;
    };
    const Case cases[] = {
        {"Name:\towlroute\nVmPeak:\t  900000 kB\nVmRSS:\t  147456 kB\nRssAnon:\t 1 kB\n", 144.0},
        {"Name:\towlroute\nVmPeak:\t  900000 kB\n", 0.0},  // no resident line
        {"VmRSS:\t  garbled\n", 0.0},
        {"", 0.0},
    };
    for (const Case& c : cases) {
        std::istringstream status(c.status);
        EXPECT_DOUBLE_EQ(ResidentMemory::megabytesFromStatus(status), c.megabytes) << c.status;
    }
}

TEST(ResidentMemory, ThisProcessHoldsSomeMemory) {
    EXPECT_GT(ResidentMemory::megabytes(), 1.0);
}

}  // namespace
}  // namespace owl
