/*
 * Checks the exact text two formatters give for the same floats: one keeps up to seven significant
 * digits, the other rounds to a whole number.
 */
#include <gtest/gtest.h>

#include "driving/NumberFormat.h"

namespace owl {
namespace {

TEST(NumberFormatTest, PlainAndPatternZeroForms) {
    struct Case {
        float value;
        const char* plain;
        const char* pattern;
    };
    // 0.49999997 prints as 0.5 in seven digits yet patternZero gives 0, so it must round the float
    // and not that text; the tie 2.5 goes up to 3.
    for (const Case& c : {Case{100.0f, "100", "100"}, Case{87.5f, "87.5", "88"},
                          Case{2.0f / 3.0f * 100.0f, "66.66667", "67"},
                          Case{1.0f / 3.0f * 100.0f, "33.33334", "33"}, Case{0.0f, "0", "0"},
                          Case{2.5f, "2.5", "3"}, Case{0.49999997f, "0.5", "0"},
                          Case{29.0f / 30.0f * 100.0f, "96.66666", "97"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plainNumber(c.value), c.plain);
        EXPECT_EQ(patternZero(c.value), c.pattern);
    }
}

}  // namespace
}  // namespace owl
