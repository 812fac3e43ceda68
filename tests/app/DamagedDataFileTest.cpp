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
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "store/SqlitePrefBackend.h"
#include "support/OwlrouteRun.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using nlohmann::json;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the profile folder with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

struct Damage {
    const char* file;  // levels, city, buses, ads or ui
    const char* what;
    // Changes the shipped text; the JSON ones edit the parsed document.
    std::function<std::string(const std::string&)> damage;
    const char* message;  // after "FILE: "
};

std::function<std::string(const std::string&)> edit(std::function<void(json&)> change) {
    return [change](const std::string& text) {
        json document = json::parse(text);
        change(document);
        return document.dump(1);
    };
}

std::string truncated(const std::string& text) {
    return text.substr(0, text.size() / 2);
}

std::string withNaN(const std::string& text, const std::string& field) {
    const auto at = text.find("\"" + field + "\":");
    const auto start = text.find(':', at) + 1;
    const auto end = text.find_first_of(",\n}", start);
    return text.substr(0, start) + " NaN" + text.substr(end);
}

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
        {"city", "truncated", truncated, "is not valid JSON"},
        {"city", "a wrong type", edit([](json& d) { d["grid"]["blocksX"] = "ten"; }),
         "grid.blocksX"},
        {"city", "NaN", [](const std::string& t) { return withNaN(t, "blockSize"); },
         "is not valid JSON"},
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
        {"ads", "NaN", [](const std::string& t) { return withNaN(t, "rewardAmount"); },
         "is not valid JSON"},
        {"ui", "truncated", truncated, "is not valid JSON"},
        {"ui", "a wrong type", edit([](json& d) { d["menu"][0]["name"] = 3; }),
         "menu: every element must be an object with a \"name\""},
        {"ui", "an out-of-range number", edit([](json& d) { d["scrollValue"][4] = 7; }),
         "scrollValue[4]: must be a number from 0 to 1"},
    };
    return table;
}

std::string loaderError(const std::string& file, const std::string& text, const std::string& name) {
    if (file == "levels") return LevelCatalog::parse(text, name).error;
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
            loaderError(d.file, d.damage(readFile(shippedPath(d.file))), name);
        EXPECT_EQ(error.rfind(name + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(d.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // A syntax error gives its line and column.
        if (std::string(d.message) == "is not valid JSON") {
            EXPECT_NE(error.find(": line "), std::string::npos) << error;
        }
    }
}

TEST(DamagedDataFileTest, TheProgramRefusesItAndLeavesTheStoredProgressAsItWas) {
    test::TempDir dir;
    const auto profile = dir / "profile";
    {
        auto opened = SqlitePrefBackend::open(profile);
        opened.backend->write("UnlockLevel", 6);
        opened.backend->write("Level5Finished", 1);
        opened.backend->write("MusicVolume", 0.4f);
    }
    const auto before = snapshot(profile);
    ASSERT_FALSE(before.empty());
    for (const Damage& d : damages()) {
        if (std::string(d.file) == "ui") continue;  // the program has no option for it
        SCOPED_TRACE(std::string(d.file) + ": " + d.what);
        const auto file = dir / (std::string(d.file) + ".json");
        std::ofstream(file, std::ios::binary) << d.damage(readFile(shippedPath(d.file)));
        for (const char* scene : {"0", "2"}) {
            const auto run = test::runProgram(
                {"--headless", "--profile", profile.string(), "--scene", scene, "--max-seconds",
                 "5", "--" + std::string(d.file) + "-config", file.string()});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err.rfind("owlroute: " + file.string() + ": ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(d.message), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(snapshot(profile), before);
        }
    }
}

}  // namespace
}  // namespace owl
