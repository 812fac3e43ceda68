// Outside input read up to a bound, and echoed in error lines a terminal prints as they are.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/InputText.h"
#include "support/TempDir.h"

namespace owl {
namespace {

// Escapes are spelled \x and two upper-case hex digits, while complete UTF-8 sequences in their
// shortest form pass unchanged.
TEST(InputTextTest, ControlAndNonUtf8BytesAreEscapedAndValidUtf8Stays) {
    // The explicit length 7 keeps the NUL and what follows it, which a plain C string would lose.
    // The split literal in the last row ends the hex escape at 9b; joined, it would also take in
    // the digits 3 and 1.
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain words: [1, 2]", "plain words: [1, 2]"},
        {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8c", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8c"},
        {"bad \xff\xfe", "bad \\xFF\\xFE"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},  // a sequence cut short
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\xC2\\x9B31m"},  // the one-byte terminal escape, as UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(printableLine(c.in), c.out) << c.in;
}

TEST(InputTextTest, ALongLineIsCutWithoutSplittingACharacterOrAnEscape) {
    // The default limit is 300 bytes with the dots counted in: 300 fit whole, 301 leave room for
    // 297 and three dots.
    EXPECT_EQ(printableLine(std::string(300, 'a')), std::string(300, 'a'));
    const std::string cut = printableLine(std::string(301, 'a'));
    EXPECT_EQ(cut, std::string(297, 'a') + "...");
    // Each \xFF is four bytes: the cut keeps whole escapes.
    const std::string escapes = printableLine(std::string(100, '\xff'), 20);
    // Of 20 bytes the dots take 3; four escapes fill 16 of the other 17, and a fifth would need
    // 20.
    EXPECT_EQ(escapes, "\\xFF\\xFF\\xFF\\xFF...");
    // The text is 36 bytes for a limit of 35. The dots leave 32, and the first euro sign would end
    // at byte 33, so it is dropped whole.
    const std::string euros = printableLine(std::string(30, 'x') + "\xe2\x82\xac\xe2\x82\xac", 35);
    EXPECT_EQ(euros, std::string(30, 'x') + "...");
    EXPECT_LE(echoed(std::string(1000, 'w')).size(), limits::kEchoedBytes);
}

TEST(InputTextTest, ALongFileNameShowsItsEnd) {
    const std::string name = "/" + std::string(500, 'd') + "/levels.json";
    const std::string shown = echoedFileName(name);
    EXPECT_LE(shown.size(), limits::kEchoedFileNameBytes);
    EXPECT_EQ(shown.rfind("...", 0), 0u);
    EXPECT_TRUE(shown.ends_with("ddd/levels.json")) << shown;
    EXPECT_EQ(echoedFileName("assets/levels.json"), "assets/levels.json");
}

TEST(InputTextTest, AFileIsReadUpToItsBound) {
    test::TempDir dir;
    const auto exact = dir / "exact.txt", over = dir / "over.txt";
    // Each temporary stream closes at the end of its statement, so the bytes are written out
    // before the file is read.
    std::ofstream(exact, std::ios::binary) << std::string(1000, 'x');
    std::ofstream(over, std::ios::binary) << std::string(1001, 'x');
    const BoundedText whole = readBoundedFile(exact, 1000);
    EXPECT_EQ(whole.text.size(), 1000u);
    EXPECT_FALSE(whole.tooLarge);
    EXPECT_TRUE(whole.readError.empty());
    EXPECT_TRUE(readBoundedFile(over, 1000).tooLarge);
    // A file that never ends costs no more than the bound.
    const BoundedText endless = readBoundedFile("/dev/zero", 1u << 20);
    EXPECT_TRUE(endless.tooLarge);
    EXPECT_TRUE(endless.text.empty());
    EXPECT_FALSE(readBoundedFile(dir / "missing.txt", 10).readError.empty());
}

}  // namespace
}  // namespace owl
