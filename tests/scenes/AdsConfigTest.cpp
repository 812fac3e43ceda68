// The ad settings file: the shipped one loads, and every kind of damage is one message naming
// the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/AdsConfig.h"

namespace owl {
namespace {

// Checks AdsConfig against the real settings file, then against copies of it with one field
// damaged. The first test goes through load(). The second reads the same file as plain JSON,
// changes one field per case in memory and gives the dumped text to parse() under a made-up path,
// so the file on disk stays as it is.
TEST(AdsConfigTest, TheShippedFileLoads) {
    auto loaded = AdsConfig::load(AdsConfig::defaultPath());
    // Stops the test on a failed load, because the next line dereferences adIds.
    ASSERT_EQ(loaded.error, "");
    EXPECT_FALSE(loaded.config.adIds->nimboId.empty());
    EXPECT_EQ(loaded.config.networks.admob.size(), 5u);
    EXPECT_EQ(loaded.config.networks.nimbo.count("default"), 1u);
}

TEST(AdsConfigTest, DamageNamesTheFileAndTheField) {
    std::ifstream in(AdsConfig::defaultPath());
    const nlohmann::json good = nlohmann::json::parse(in);
    const struct {
        std::string pointer;   // the field to break
        nlohmann::json value;  // null: remove it
        std::string message;
    } cases[] = {
        {"/Ad_Ids/nimboId", nullptr, "ads.json: field \"Ad_Ids.nimboId\" is missing"},
        {"/Ad_Ids/interstitialMainId", 5, "field \"Ad_Ids.interstitialMainId\" must be a string"},
        {"/Ad_Ids/largeBannerPosition", "Middle",
         "field \"Ad_Ids.largeBannerPosition\" must be one of"},
        {"/showDebugs", "yes", "field \"showDebugs\" must be true or false"},
        {"/simulated/admob/rewardedVideo", nullptr,
         "field \"simulated.admob.rewardedVideo\" is missing"},
        {"/simulated/nimbo/default/fillRate", 1.5,
         "field \"simulated.nimbo.default.fillRate\" must be a number from 0 to 1"},
        {"/simulated/admob/interstitialGame/showSeconds", "long",
         "field \"simulated.admob.interstitialGame.showSeconds\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        nlohmann::json broken = good;
        const nlohmann::json::json_pointer at(c.pointer);
        // For "/Ad_Ids/nimboId" the parent is "/Ad_Ids" and back() is "nimboId", so the key itself
        // goes; assigning null would leave it present.
        if (c.value.is_null())
            broken[at.parent_pointer()].erase(at.back());
        else
            broken[at] = c.value;
        auto loaded = AdsConfig::parse(broken.dump(), "assets/ads.json");
        EXPECT_NE(loaded.error.find(c.message), std::string::npos) << loaded.error;
        // rfind from position 0 matches only at the very start, so the path has to lead the
        // message.
        EXPECT_EQ(loaded.error.rfind("assets/ads.json: ", 0), 0u) << loaded.error;
    }
    // The text is 12 characters long, so its end is reported at column 13.
    EXPECT_EQ(
        AdsConfig::parse("{\"Ad_Ids\": {", "x.json").error,
        "x.json: line 1, column 13: is not valid JSON (syntax error while parsing object key - "
        "unexpected end of input; expected string literal)");
}

}  // namespace
}  // namespace owl
