#pragma once
// The ad settings file (assets/ads.json): the Ad_Ids record, showDebugs and the simulated
// networks' behaviour. Loading checks every field; a bad file gives one message naming the
// file and the field.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "adnetworks/AdNetworkSettings.h"
#include "ads/Ad_Ids.h"

namespace owl {

struct AdsConfig {
    std::shared_ptr<const Ad_Ids> adIds = std::make_shared<Ad_Ids>();
    bool showDebugs = false;
    AdNetworkSettings networks;  // the back end is chosen by the command line, not the file

    struct Loaded;
    // Reads and checks a file; the error names the file and the field.
    [[nodiscard]] static Loaded load(const std::filesystem::path& path);
    // Checks a file's text; `fileName` is what the error calls the file.
    [[nodiscard]] static Loaded parse(std::string_view text, const std::string& fileName);
    // The file the game reads when --ads-config names no other.
    [[nodiscard]] static std::filesystem::path defaultPath();
};

struct AdsConfig::Loaded {
    AdsConfig config;
    std::string error;  // empty when the file was good
};

}  // namespace owl
