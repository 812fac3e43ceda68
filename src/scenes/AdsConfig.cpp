#include "scenes/AdsConfig.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "scenes/DataReader.h"

namespace owl {

namespace {

using nlohmann::json;

// Walks the document; the first problem is kept with the path of the field it concerns.
class Reader {
  public:
    std::string error;

    const json* member(const json& object, const std::string& path, const char* key) {
        if (!error.empty()) return nullptr;
        const std::string field = path.empty() ? key : path + "." + key;
        if (!object.is_object() || !object.contains(key)) {
            fail(field, "is missing");
            return nullptr;
        }
        return &object.at(key);
    }
    std::string string(const json& object, const std::string& path, const char* key) {
        const json* value = member(object, path, key);
        if (!value) return {};
        if (!value->is_string()) fail(join(path, key), "must be a string");
        return value->is_string() ? value->get<std::string>() : std::string();
    }
    bool boolean(const json& object, const std::string& path, const char* key) {
        const json* value = member(object, path, key);
        if (!value) return false;
        if (!value->is_boolean()) fail(join(path, key), "must be true or false");
        return value->is_boolean() && value->get<bool>();
    }
    double number(const json& object, const std::string& path, const char* key, double lo,
                  double hi) {
        const json* value = member(object, path, key);
        if (!value) return lo;
        if (!value->is_number() || value->get<double>() < lo || value->get<double>() > hi) {
            std::ostringstream why;
            why << "must be a number from " << lo << " to " << hi;
            fail(join(path, key), why.str());
            return lo;
        }
        return value->get<double>();
    }
    AdPosition position(const json& object, const std::string& path, const char* key) {
        const std::string name = string(object, path, key);
        if (!error.empty()) return AdPosition::Bottom;
        auto position = adPositionFromName(name);
        if (!position)
            fail(join(path, key),
                 "must be one of Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center");
        return position.value_or(AdPosition::Bottom);
    }
    SimulatedAd simulatedAd(const json& object, const std::string& path) {
        SimulatedAd ad;
        if (!object.is_object()) {
            fail(path, "must be an object");
            return ad;
        }
        ad.fillRate = number(object, path, "fillRate", 0, 1);
        ad.loadSeconds = number(object, path, "loadSeconds", 0, 3600);
        ad.failureRate = number(object, path, "failureRate", 0, 1);
        ad.showSeconds = number(object, path, "showSeconds", 0, 3600);
        return ad;
    }
    void fail(const std::string& field, const std::string& why) {
        if (error.empty()) error = "field \"" + field + "\" " + why;
    }

  private:
    static std::string join(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }
};

}  // namespace

std::filesystem::path AdsConfig::defaultPath() {
    return std::filesystem::path(OWL_ASSETS_DIR) / "ads.json";
}

AdsConfig::Loaded AdsConfig::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Loaded result;
        result.error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path.string());
}

AdsConfig::Loaded AdsConfig::parse(std::string_view text, const std::string& fileName) {
    Loaded result;
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        result.error = fileName + ": " + DataReader::syntaxProblem(text);
        return result;
    }
    Reader r;
    auto ids = std::make_shared<Ad_Ids>();
    if (const json* record = r.member(document, "", "Ad_Ids")) {
        const std::string p = "Ad_Ids";
        ids->admobAppId = r.string(*record, p, "admobAppId");
        ids->admobBannerId = r.string(*record, p, "admobBannerId");
        ids->admobLargeBannerId = r.string(*record, p, "admobLargeBannerId");
        ids->interstitialMainId = r.string(*record, p, "interstitialMainId");
        ids->interstitialGameId = r.string(*record, p, "interstitialGameId");
        ids->admobRewardedVideoId = r.string(*record, p, "admobRewardedVideoId");
        ids->bannerPosition = r.position(*record, p, "bannerPosition");
        ids->largeBannerPosition = r.position(*record, p, "largeBannerPosition");
        ids->nimboId = r.string(*record, p, "nimboId");
    }
    result.config.showDebugs = r.boolean(document, "", "showDebugs");
    AdNetworkSettings& networks = result.config.networks;
    if (const json* sim = r.member(document, "", "simulated")) {
        networks.rewardType = r.string(*sim, "simulated", "rewardType");
        networks.rewardAmount = r.number(*sim, "simulated", "rewardAmount", 0, 1e9);
        if (const json* admob = r.member(*sim, "simulated", "admob")) {
            for (int k = 0; k < kAdmobKindCount && r.error.empty(); ++k) {
                const std::string kind(admobKindName(static_cast<AdmobKind>(k)));
                if (const json* ad = r.member(*admob, "simulated.admob", kind.c_str()))
                    networks.admob[kind] = r.simulatedAd(*ad, "simulated.admob." + kind);
            }
        }
        if (const json* nimbo = r.member(*sim, "simulated", "nimbo")) {
            if (!nimbo->is_object()) r.fail("simulated.nimbo", "must be an object");
            for (auto it = nimbo->begin(); nimbo->is_object() && it != nimbo->end(); ++it)
                networks.nimbo[it.key()] = r.simulatedAd(*it, "simulated.nimbo." + it.key());
        }
    }
    if (!r.error.empty()) {
        result.error = fileName + ": " + r.error;
        return result;
    }
    result.config.adIds = std::move(ids);
    return result;
}

}  // namespace owl
