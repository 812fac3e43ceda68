// A damaged data file is refused at start with exit 2 and one line naming the file, the place
// and the problem, and the player's stored progress stays byte for byte as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "scenes/AdsConfig.h"
#include "scenes/BusCatalog.h"
#include "scenes/CityPlan.h"
#include "scenes/DataLimits.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "store/SqlitePrefBackend.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using nlohmann::json;

// One row of the table that both tests walk: the first hands the damaged text straight to a
// loader, the second writes it to a file and starts the program on it. The ui rows are used by the
// first test only.
struct Damage {
    // Also the stem of the shipped file's name, so "levels" stands for levels.json, and of the
    // program's option, --levels-config.
    const char* file;  // levels, city, buses, ads or ui
    const char* what;
    // Changes the shipped text; the JSON ones edit the parsed document.
    std::function<std::string(const std::string&)> damage;
    // Looked for anywhere in the error, so a row may give just a fragment, such as the field's
    // path "grid.blocksX".
    const char* message;  // after "FILE: "
};

// Wraps a change to the parsed document as a change to its text. The text comes back with its keys
// sorted and its layout altered, so only the changed value should matter to a loader. The shipped
// text must parse, or json::parse throws.
std::function<std::string(const std::string&)> edit(std::function<void(json&)> change) {
    return [change](const std::string& text) {
        json document = json::parse(text);
        change(document);
        return document.dump(1);
    };
}

// Half the text leaves the outermost object unclosed, so the parser runs into the end of the
// input.
std::string truncated(const std::string& text) {
    return text.substr(0, text.size() / 2);
}

// The first value of `field` in the text replaced by `value`, as it is written.
std::string withValue(const std::string& text, const std::string& field, const std::string& value) {
    // Works on the text as it stands: the field must be there, with its colon right after the
    // closing quote. The value ends at the first comma, newline or brace, so this suits plain
    // numbers, not lists. With NaN, a line `"hitsAllowed": 5,` becomes `"hitsAllowed": NaN,`.
    const auto at = text.find("\"" + field + "\":");
    const auto start = text.find(':', at) + 1;
    const auto end = text.find_first_of(",\n}", start);
    return text.substr(0, start) + " " + value + text.substr(end);
}

// This cannot go through edit: the JSON library writes a NaN held in a document as null, which
// would test a wrong type and not a syntax error.
std::string withNaN(const std::string& text, const std::string& field) {
    return withValue(text, field, "NaN");
}

// A file past the size any data file may have, every byte of it still valid JSON.
std::string oversized(const std::string& text) {
    // Adding the whole limit in spaces puts even the shortest text past it, and since JSON allows
    // trailing blanks, size is the only thing wrong.
    return text + std::string(limits::kDataFileBytes, ' ');
}

// Repeats one valid entry, of whatever kind, so that the length of the list is its only fault.
// Callers pass the limit plus one, the smallest count that must be refused.
json pointList(std::size_t count, json point) {
    return json(std::vector<json>(count, std::move(point)));
}

// The table is built on the first call and lives until the program ends, so both tests can hold
// references into it.
const std::vector<Damage>& damages() {
    static const std::vector<Damage> table = {
        {"levels", "truncated", truncated, "is not valid JSON"},
        {"levels", "a missing level",
         edit([](json& d) { d["levels"].erase(d["levels"].begin() + 14); }),
         "levels: must list 15 levels (lists 14)"},
        {"levels", "a wrong type", edit([](json& d) { d["levels"][3]["hitsAllowed"] = "five"; }),
         "levels[3].hitsAllowed: must be a whole number from 1 to 1000"},
        {"levels", "an out-of-range number",
         edit([](json& d) { d["levels"][7]["finish"]["position"][0] = 1e9; }),
         "levels[7].finish.position: must be a list of 3 numbers within +-1000000"},
        {"levels", "NaN", [](const std::string& t) { return withNaN(t, "hitsAllowed"); },
         "is not valid JSON"},
        {"levels", "an infinite number",
         [](const std::string& t) { return withValue(t, "yaw", "1e999"); },
         "is not valid JSON (number overflow parsing '1e999')"},
        {"levels", "a finish area of size zero", edit([](json& d) {
             d["levels"][4]["finish"]["size"] = {0, 0, 0};
         }),
         "levels[4].finish.size: every side must be from 0.5 to 100 m"},
        {"levels", "a finish area of negative height",
         edit([](json& d) { d["levels"][9]["finish"]["size"][1] = -4; }),
         "levels[9].finish.size: every side must be from 0.5 to 100 m"},
        {"levels", "an obstacle larger than a block", edit([](json& d) {
             // One side past 100 m is enough; the other two are within bounds.
             d["levels"][1]["obstacles"][0]["size"] = {500, 3, 3};
         }),
         "levels[1].obstacles[0].size: every side must be at most 100 m"},
        {"levels", "a checkpoint far outside the city", edit([](json& d) {
             // 90000 is within the +-1000000 allowed for a coordinate, so the number itself
             // passes; what refuses it is the city's own range, which ends at x = 1100.
             d["levels"][2]["checkpoints"][0]["position"] = {90000, 0, 200};
         }),
         "levels[2].checkpoints[0].position: stands outside the city (x from -300 to 1100"},
        {"levels", "a route point far below the streets",
         edit([](json& d) { d["levels"][6]["route"][3][1] = -4000; }),
         "levels[6].route[3]: stands outside the city"},
        {"levels", "a level with no route",
         edit([](json& d) { d["levels"][11]["route"] = json::array(); }),
         "levels[11].route: needs at least 2 points"},
        {"levels", "too many checkpoints", edit([](json& d) {
             d["levels"][0]["checkpoints"] =
                 pointList(limits::kCheckpoints + 1, d["levels"][0]["checkpoints"][0]);
         }),
         "levels[0].checkpoints: lists 101 entries; at most 100 are allowed"},
        {"levels", "larger than a data file may be", oversized, "is larger than 4194304 bytes"},
        {"city", "truncated", truncated, "is not valid JSON"},
        {"city", "a wrong type", edit([](json& d) { d["grid"]["blocksX"] = "ten"; }),
         "grid.blocksX"},
        {"city", "NaN", [](const std::string& t) { return withNaN(t, "blockSize"); },
         "is not valid JSON"},
        {"city", "a flag that is a number",
         edit([](json& d) { d["landmarks"][0]["parts"][0]["solid"] = 1; }),
         "landmarks[0].parts[0].solid: must be true or false"},
        {"city", "a list where an object belongs", edit([](json& d) {
             // A braced list of two numbers becomes a JSON array, not an object.
             d["grid"] = {1, 2};
         }),
         "grid: must be an object"},
        {"city", "lamps far apart",  // the light map would span them
         edit([](json& d) {
             // Both lamps keep just inside the +-1000000 number range, so only the city's bounds
             // can refuse them. Both stand outside, and the error names the first.
             d["lamps"][0] = {-999999, 6, -999999};
             d["lamps"][1] = {999999, 6, 999999};
         }),
         "lamps[0]: stands outside the city"},
        {"city", "a car path leaving the city", edit([](json& d) {
             // Only the second point is moved, so the error has to give index 1 and not just the
             // path.
             d["traffic"][0]["path"][1] = {5000, 0, 5000};
         }),
         "traffic[0].path[1]: stands outside the city"},
        {"city", "too many lamps",
         edit([](json& d) { d["lamps"] = pointList(limits::kLamps + 1, d["lamps"][0]); }),
         "lamps: lists 4001 entries; at most 4000 are allowed"},
        {"city", "too many buildings", edit([](json& d) {
             d["buildings"] = pointList(limits::kBuildings + 1, d["buildings"][0]);
         }),
         "buildings: lists 5001 entries; at most 5000 are allowed"},
        {"city", "larger than a data file may be", oversized, "is larger than 4194304 bytes"},
        {"buses", "truncated", truncated, "is not valid JSON"},
        {"buses", "a wrong type", edit([](json& d) { d["buses"][1]["mass"] = true; }),
         "buses[1].mass: must be a number"},
        {"buses", "an out-of-range number", edit([](json& d) { d["buses"][2]["mass"] = 1e9; }),
         "buses[2].mass: must be from 500 to 60000"},
        {"buses", "a missing bus", edit([](json& d) { d["buses"].erase(d["buses"].begin()); }),
         "buses: must list 3 buses (lists 2)"},
        {"ads", "truncated", truncated, "is not valid JSON"},
        {"ads", "a wrong type", edit([](json& d) { d["Ad_Ids"]["nimboId"] = 5; }),
         "field \"Ad_Ids.nimboId\" must be a string"},
        {"ads", "an out-of-range number",
         edit([](json& d) { d["simulated"]["admob"]["rewardedVideo"]["fillRate"] = 2; }),
         "field \"simulated.admob.rewardedVideo.fillRate\" must be a number from 0 to 1"},
        {"ads", "a terminal escape in a placement's name",
         edit([](json& d) { d["simulated"]["nimbo"]["\u001b[2J\u0085"] = 3; }),
         "field \"simulated.nimbo.\\x1B[2J\\xC2\\x85\" must be an object"},
        {"ads", "too many placements", edit([](json& d) {
             // Adds 101 placements, p0 to p100. The 106 in the message includes five already in
             // the shipped file, so adding or removing one there changes the expected text.
             for (int i = 0; i <= 100; ++i)
                 d["simulated"]["nimbo"]["p" + std::to_string(i)] =
                     d["simulated"]["nimbo"]["default"];
         }),
         "field \"simulated.nimbo\" lists 106 placements; at most 100 are allowed"},
        {"ads", "NaN", [](const std::string& t) { return withNaN(t, "rewardAmount"); },
         "is not valid JSON"},
        {"ui", "truncated", truncated, "is not valid JSON"},
        {"ui", "a wrong type", edit([](json& d) { d["menu"][0]["name"] = 3; }),
         "menu: every element must be an object with a \"name\""},
        {"ui", "an out-of-range number", edit([](json& d) { d["scrollValue"][4] = 7; }),
         "scrollValue[4]: must be a number from 0 to 1"},
        {"ui", "a control character in a field's name",
         edit([](json& d) { d["menu"][0]["\u0007bell\n"] = 1; }),
         "unknown field \"\\x07bell\\x0A\""},
        {"ui", "a very long field name",
         edit([](json& d) { d["menu"][0][std::string(5000, 'k')] = 1; }),
         "unknown field \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\""},
    };
    return table;
}

std::filesystem::path shippedPath(const std::string& file);

// Runs the loader that belongs to `file` on text in memory and returns its error, empty when it
// found none. `name` is what the loader is to call the file. A name that matches no branch is read
// as a ui layout.
std::string loaderError(const std::string& file, const std::string& text, const std::string& name) {
    if (file == "levels") {
        // As the program reads it: with the shipped city it must stand in.
        LevelCatalog::Loaded levels = LevelCatalog::parse(text, name);
        // A catalog that failed to parse is not checked any further; its own error is the one to
        // report.
        if (!levels.error.empty()) return levels.error;
        levels.catalog.city = CityPlan::load(shippedPath("city")).city;
        // The parser was given only the level text, so positions are held against the city in this
        // second step, once the shipped city has been attached.
        return levels.catalog.placeOutsideTheCity(name);
    }
    if (file == "city") return CityPlan::parse(text, name).error;
    if (file == "buses") return BusCatalog::parse(text, name).error;
    if (file == "ads") return AdsConfig::parse(text, name).error;
    return UiLayoutFile::parse(text, name).error;
}

std::filesystem::path shippedPath(const std::string& file) {
    return std::filesystem::path(OWL_ASSETS_DIR) / (file + ".json");
}

TEST(DamagedDataFileTest, EveryLoaderNamesTheFileThePlaceAndTheProblem) {
    for (const Damage& d : damages()) {
        SCOPED_TRACE(std::string(d.file) + ": " + d.what);
        const std::string name = std::string(d.file) + ".json";
        const std::string error =
            loaderError(d.file, d.damage(test::readWholeFile(shippedPath(d.file))), name);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(name + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(d.message), std::string::npos) << error;
        // Names taken from the file may hold line breaks of their own; the row with "bell\n"
        // passes only because the break is written out as \x0A.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // The row with a 5000-letter field name depends on this limit: the name has to be cut
        // short in the message.
        EXPECT_LE(error.size(), limits::kErrorLineBytes) << error;
        // A syntax error gives its line and column.
        if (std::string(d.message) == "is not valid JSON") {
            // Only rows whose message is exactly this text are held to it; the 1e999 row expects a
            // longer message and is not.
            EXPECT_NE(error.find(": line "), std::string::npos) << error;
        }
    }
}

TEST(DamagedDataFileTest, TheProgramRefusesItAndLeavesTheStoredProgressAsItWas) {
    test::TempDir dir;
    const auto profile = dir / "profile";
    {
        // The inner scope destroys the backend before the snapshot is taken, so no open database
        // can still change the folder when the program runs on it.
        auto opened = SqlitePrefBackend::open(profile);
        opened.backend->write("UnlockLevel", 6);
        opened.backend->write("Level5Finished", 1);
        opened.backend->write("MusicVolume", 0.4f);
    }
    const auto before = test::folderSnapshot(profile);
    // Two empty snapshots would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    for (const Damage& d : damages()) {
        if (std::string(d.file) == "ui") continue;  // the program has no option for it
        SCOPED_TRACE(std::string(d.file) + ": " + d.what);
        const auto file = dir / (std::string(d.file) + ".json");
        // The temporary stream is flushed and closed at the end of this statement, so the program
        // finds the whole file.
        std::ofstream(file, std::ios::binary) << d.damage(test::readWholeFile(shippedPath(d.file)));
        for (const char* scene : {"0", "2"}) {
            // The time cap ends the run should the program accept the file and start playing.
            const auto run = test::runProgram(
                {"--headless", "--profile", profile.string(), "--scene", scene, "--max-seconds",
                 "5", "--" + std::string(d.file) + "-config", file.string()});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err.rfind("owlroute: " + file.string() + ": ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(d.message), std::string::npos) << run.err;
            // Exactly one line break, so the refusal is a single line with nothing logged before
            // or after it.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            // Compared with the one snapshot from before the loop, so a change made by an earlier
            // run cannot become the new baseline.
            EXPECT_EQ(test::folderSnapshot(profile), before);
        }
    }
}

TEST(DamagedDataFileTest, AMillionLampCityIsRefusedBeforeAnythingIsBuilt) {
    test::TempDir dir;
    json city = json::parse(test::readWholeFile(shippedPath("city")));
    // A placeholder string, swapped in the finished text for the long list, spares building a
    // million JSON arrays in memory.
    city["lamps"] = "LAMPS";
    std::string text = city.dump();
    std::string lamps = "[";
    // Each entry is 12 characters, so the list comes to about 12,000,000 bytes against a limit of
    // 4194304. The comma after the last entry is then overwritten with the closing bracket.
    for (int i = 0; i < 1'000'000; ++i) lamps += "[400,6,400],";
    lamps.back() = ']';
    // Seven characters, because the quotes around the placeholder must go too; left in, they would
    // make the list a string.
    text.replace(text.find("\"LAMPS\""), 7, lamps);
    const auto file = dir / "city.json";
    std::ofstream(file, std::ios::binary) << text;
    const auto run = test::runProgram({"--headless", "--profile", (dir / "p").string(), "--scene",
                                       "2", "--max-seconds", "1", "--city-config", file.string()});
    EXPECT_EQ(run.exitCode, 2);
    // The whole output is compared: the complaint is about size and not the number of lamps, so
    // the size check comes first.
    EXPECT_EQ(run.err, "owlroute: " + file.string() + ": is larger than 4194304 bytes\n");
    // The profile folder was never made, so the refusal came before any progress store was
    // created.
    EXPECT_FALSE(std::filesystem::exists(dir / "p"));
}

}  // namespace
}  // namespace owl
