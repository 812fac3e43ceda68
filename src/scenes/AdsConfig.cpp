/*
 * Turns the JSON text of the ad settings into an AdsConfig, or into an error message. The path
 * runs from load through parse, whose single DataReader is handed to the two helpers. Problems are
 * recorded in that reader instead of being returned, so the helpers still give back a usable value
 * after a failure. That makes the in.ok() test near the end of parse the point that decides
 * between a config and an error.
 */
#include "scenes/AdsConfig.h"

#include "scenes/DataFolder.h"
#include "scenes/DataLimits.h"
#include "scenes/DataReader.h"
#include "scenes/InputText.h"

namespace owl {

namespace {

using Json = DataReader::Json;

AdPosition readPosition(DataReader& in, const Json& object, const std::string& field,
                        const char* key) {
    const std::string name = in.text(object, field, key);
    // Stops here when the text itself could not be read, so the same field does not also get the
    // complaint about position names.
    if (!in.ok()) return AdPosition::Bottom;
    auto position = adPositionFromName(name);
    if (!position)
        in.fail(DataReader::join(field, key),
                "must be one of Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center");
    // After an unknown name Bottom is only a placeholder: the failure is already recorded, and
    // parse then leaves these ids out of its result.
    return position.value_or(AdPosition::Bottom);
}

SimulatedAd readSimulatedAd(DataReader& in, const Json& object, const std::string& field) {
    SimulatedAd ad;
    if (!object.is_object()) {
        in.fail(field, "must be an object");
        return ad;
    }
    ad.fillRate = in.real(object, field, "fillRate", 0, 1);
    ad.loadSeconds = in.real(object, field, "loadSeconds", 0, 3600);
    ad.failureRate = in.real(object, field, "failureRate", 0, 1);
    ad.showSeconds = in.real(object, field, "showSeconds", 0, 3600);
    return ad;
}

}  // namespace

std::filesystem::path AdsConfig::defaultPath() {
    return DataFolder::file("ads.json");
}

AdsConfig::Loaded AdsConfig::load(const std::filesystem::path& path) {
    return DataReader::load(path, &AdsConfig::parse);
}

AdsConfig::Loaded AdsConfig::parse(std::string_view text, const std::string& fileName) {
    return DataReader::guarded<Loaded>(fileName, [&]() -> Loaded {
        Loaded result;
        DataReader in(fileName, {.quotesTheField = true, .numbersNameTheRange = true});
        const Json document = in.parse(text);
        // Filled through a non-const pointer, then moved into the config's pointer to const once
        // everything has passed.
        auto ids = std::make_shared<Ad_Ids>();
        if (const Json* record = in.member(document, "", "Ad_Ids")) {
            const std::string p = "Ad_Ids";
            ids->admobAppId = in.text(*record, p, "admobAppId");
            ids->admobBannerId = in.text(*record, p, "admobBannerId");
            ids->admobLargeBannerId = in.text(*record, p, "admobLargeBannerId");
            ids->interstitialMainId = in.text(*record, p, "interstitialMainId");
            ids->interstitialGameId = in.text(*record, p, "interstitialGameId");
            ids->admobRewardedVideoId = in.text(*record, p, "admobRewardedVideoId");
            ids->bannerPosition = readPosition(in, *record, p, "bannerPosition");
            ids->largeBannerPosition = readPosition(in, *record, p, "largeBannerPosition");
            ids->nimboId = in.text(*record, p, "nimboId");
        }
        result.config.showDebugs = in.flag(document, "", "showDebugs");
        AdNetworkSettings& networks = result.config.networks;
        if (const Json* sim = in.member(document, "", "simulated")) {
            networks.rewardType = in.text(*sim, "simulated", "rewardType");
            networks.rewardAmount = in.real(*sim, "simulated", "rewardAmount", 0, 1e9);
            if (const Json* admob = in.member(*sim, "simulated", "admob")) {
                // Looks up each kind by its name, so a kind without an entry gets no key in
                // networks.admob.
                for (int k = 0; k < kAdmobKindCount && in.ok(); ++k) {
                    const std::string kind(admobKindName(static_cast<AdmobKind>(k)));
                    if (const Json* ad = in.member(*admob, "simulated.admob", kind.c_str()))
                        networks.admob[kind] = readSimulatedAd(in, *ad, "simulated.admob." + kind);
                }
            }
            if (const Json* nimbo = in.member(*sim, "simulated", "nimbo")) {
                if (!nimbo->is_object()) in.fail("simulated.nimbo", "must be an object");
                // Recording a failure does not leave the function, so the object test is repeated
                // here and in the loop below. A count equal to the limit passes; one more fails,
                // and then no placement is read.
                if (nimbo->is_object() && nimbo->size() > limits::kNimboPlacements)
                    in.fail("simulated.nimbo",
                            "lists " + std::to_string(nimbo->size()) + " placements; at most " +
                                std::to_string(limits::kNimboPlacements) + " are allowed");
                for (auto it = nimbo->begin(); in.ok() && nimbo->is_object() && it != nimbo->end();
                     ++it)
                    networks.nimbo[it.key()] =
                        readSimulatedAd(in, *it, "simulated.nimbo." + echoed(it.key()));
            }
        }
        // On failure adIds keeps its default record, but showDebugs and networks may already hold
        // values from the file, so callers must look at error first.
        if (!in.ok()) {
            result.error = in.error();
            return result;
        }
        result.config.adIds = std::move(ids);
        return result;
    });
}

}  // namespace owl
