// Every string the trace and the preference dump write is valid UTF-8 JSON, whatever bytes an
// edited store or a name holds.
#include <gtest/gtest.h>

#include <string>

#include "core/Trace.h"

namespace owl {
namespace {

TEST(JsonTextTest, StringsAreEscapedAndBytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\ and \n", "\"quote \\\" and \\\\ and \\n\""},
        {std::string("\x01", 1), "\"\\u0001\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8c",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8c\""},
        {"\xff", "\"\\ufffd\""},                        // never a UTF-8 byte
        {"\xc3", "\"\\ufffd\""},                        // cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},             // overlong
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
        {"a\x80z", "\"a\\ufffdz\""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendJsonString(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
}  // namespace owl
