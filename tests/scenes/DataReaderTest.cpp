// The data-file reader: one wording of each problem per file, the first problem kept, and the
// same refusal from every loader for a file that cannot be read.
#include <gtest/gtest.h>

#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/CityPlan.h"
#include "scenes/DataReader.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using Json = DataReader::Json;

// Drives DataReader on small in-memory documents and compares the whole error text, then sends one
// absent path through five loaders. A reader is made fresh for each case because it holds its
// error from call to call: reads return a value even after a problem, and the caller looks at
// error() once at the end.
TEST(DataReaderTest, EachWordingNamesThePlaceAndTheProblem) {
    const DataFileWording plain{}, ranged{.numbersNameTheRange = true},
        quoted{.quotesTheField = true, .numbersNameTheRange = true};
    // In these braces a list of pairs with string keys becomes an object, so {{"a", {{"n", 7}}}}
    // is {"a": {"n": 7}}.
    const struct {
        const char* what;
        DataFileWording wording;
        Json document;
        std::string error;
    } cases[] = {
        {"a wrong type", plain, {{"a", {{"n", "x"}}}}, "f.json: a.n: must be a number"},
        {"out of range", plain, {{"a", {{"n", 7}}}}, "f.json: a.n: must be from 0 to 1 (is 7)"},
        {"a wrong type, range named",
         ranged,
         {{"a", {{"n", "x"}}}},
         "f.json: a.n: must be a number from 0 to 1"},
        {"out of range, range named",
         ranged,
         {{"a", {{"n", 7}}}},
         "f.json: a.n: must be a number from 0 to 1"},
        {"quoted",
         quoted,
         {{"a", {{"n", 7}}}},
         "f.json: field \"a.n\" must be a number from 0 to 1"},
        {"missing", plain, {{"a", Json::object()}}, "f.json: a.n: is missing"},
        {"missing, quoted", quoted, {{"a", Json::object()}}, "f.json: field \"a.n\" is missing"},
        {"not an object", quoted, {{"a", 3}}, "f.json: field \"a\" must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataReader in("f.json", c.wording);
        // A null result is replaced by an empty object, so number() still runs; its complaint that
        // n is missing must not displace the earlier one about a.
        const Json* a = in.member(c.document, "", "a");
        in.number(a ? *a : Json::object(), "a", "n", 0.0f, 1.0f);
        in.fail("b", "a later problem");  // only the first problem is kept
        EXPECT_EQ(in.error(), c.error);
    }
}

TEST(DataReaderTest, OptionalMembersChoicesAndFlags) {
    // Holds a name outside the allowed list and numbers where a flag and a text belong; "kind" and
    // "lit" are absent, so reading them gives the fallback.
    const Json part = {{"shape", "Cone"}, {"solid", 1}, {"tag", 2}};
    const struct {
        const char* what;
        std::function<void(DataReader&)> read;
        std::string error;
    } cases[] = {
        {"a left-out member takes its fallback",
         [&](DataReader& in) {
             EXPECT_EQ(in.text(part, "p", "kind", "car"), "car");
             EXPECT_TRUE(in.flag(part, "p", "lit", true));
         },
         ""},
        {"a choice names its names",
         [&](DataReader& in) {
             static constexpr std::string_view names[] = {"Box", "Plane", "Quad"};
             // "Cone" matches no name, yet the index returned is 0, which still fits the list;
             // only the error tells this apart from a real "Box".
             EXPECT_EQ(in.choice(part, "p", "shape", names), 0u);
         },
         "f.json: p.shape: must be Box, Plane or Quad (is \"Cone\")"},
        {"a flag that is a number", [&](DataReader& in) { in.flag(part, "p", "solid", true); },
         "f.json: p.solid: must be true or false"},
        {"a text that is a number", [&](DataReader& in) { in.text(part, "p", "tag", ""); },
         "f.json: p.tag: must be a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With no wording given, the messages take the plain form, with the field unquoted.
        DataReader in("f.json");
        c.read(in);
        EXPECT_EQ(in.error(), c.error);
    }
}

TEST(DataReaderTest, EveryLoaderRefusesAFileThatCannotBeReadTheSameWay) {
    test::TempDir dir;
    // The folder exists but this file is never created, so opening it fails with the system's own
    // text, which ends the expected message.
    const auto missing = dir / "missing.json";
    const std::string expected = missing.string() + ": cannot be read: No such file or directory";
    EXPECT_EQ(LevelCatalog::load(missing).error, expected);
    EXPECT_EQ(CityPlan::load(missing).error, expected);
    EXPECT_EQ(BusCatalog::load(missing).error, expected);
    // AdsConfig quotes its field names in other messages, but this refusal names no field and so
    // reads the same as the rest.
    EXPECT_EQ(AdsConfig::load(missing).error, expected);
    EXPECT_EQ(UiLayoutFile::load(missing).error, expected);
}

}  // namespace
}  // namespace owl
