// OWL_LOOK_OFF names the parts of the look to leave out, separated by commas.
#include <gtest/gtest.h>

#include "render/LookSwitches.h"

namespace owl {
namespace {

TEST(LookSwitches, ACommaListOfNamesLeavesOutExactlyThose) {
    struct Case {
        const char* list;
        bool shadows, sparks, splashes;
    };
    const Case cases[] = {
        {"", true, true, true},
        {"shadows", false, true, true},
        {"sparks,splashes", true, false, false},
        {" splashes , shadows ", false, true, false},
        {"shadowsx,spark", true, true, true},  // whole names only
        {",,sparks,", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const LookSwitches switches(c.list);
        EXPECT_EQ(switches.on("shadows"), c.shadows);
        EXPECT_EQ(switches.on("sparks"), c.sparks);
        EXPECT_EQ(switches.on("splashes"), c.splashes);
    }
}

}  // namespace
}  // namespace owl
