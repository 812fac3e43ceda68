#pragma once
// An engine whose scene holds an ad controller on the scripted networks, with fake grant
// operations standing in for the menu and driving controllers.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

#include "adnetworks/AdNetworks.h"
#include "ads/AdsController.h"
#include "ads/SkipLevelRewardGrant.h"
#include "ads/StoreRewardGrants.h"
#include "store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace owl::test {

class FakeStoreGrants : public StoreRewardGrants {
  public:
    void GiveUnlockFullGameReward() override { count("UnlockFullGame"); }
    void GiveRemoveAdsReward() override { count("RemoveAds"); }
    void GiveUnlockAllLevelsReward() override { count("UnlockAllLevels"); }
    void GiveUnlockBus2Reward() override { count("UnlockBus2"); }
    void GiveUnlockBus3Reward() override { count("UnlockBus3"); }
    void GiveUpgradeBusReward() override { count("UpgradeBus"); }
    std::map<std::string, int> grants;
    std::atomic<int> total{0};

  private:
    void count(const std::string& name) {
        ++grants[name];
        ++total;
    }
};

class FakeSkipGrant : public SkipLevelRewardGrant {
  public:
    void GiveSkipLevelReward() override { ++skips; }
    int skips = 0;
};

inline Ad_Ids testAdIds() {
    Ad_Ids ids;
    ids.admobAppId = "app";
    ids.admobBannerId = "banner";
    ids.admobLargeBannerId = "large";
    ids.interstitialMainId = "main";
    ids.interstitialGameId = "game";
    ids.admobRewardedVideoId = "video";
    ids.bannerPosition = AdPosition::Bottom;
    ids.largeBannerPosition = AdPosition::Top;
    ids.nimboId = "nimbo-game";
    return ids;
}

class AdsFixture : public ::testing::Test {
  protected:
    // Builds scenes 0 and 1, each with its own controller, and loads scene 0.
    void start(bool online = true, bool showDebugs = true) {
        Application::Device device;
        if (!online) device.reachability = NetworkReachability::NotReachable;
        auto build = [showDebugs](Engine& e) {
            auto& c = e.createObject("AdsController").addComponent<AdsController>();
            c.adIds = std::make_shared<Ad_Ids>(testAdIds());
            c.showDebugs = showDebugs;
        };
        engine = std::make_unique<TestEngine>(
            std::map<int, std::function<void(Engine&)>>{{0, build}, {1, build}}, device);
        (*engine)->startScene(0);
    }
    // Starts online and lets the controller initialise (0.5 s after its start).
    void startInitialised(bool showDebugs = true) {
        start(true, showDebugs);
        engine->seconds(0.6);
    }
    AdsController& ads() { return *AdsController::Instance(); }
    AdNetworks& networks() { return AdNetworks::of(**engine); }
    void answer(AdmobKind kind, bool ok) { ASSERT_EQ(networks().answerAdmobLoad(kind, ok), ""); }
    void raise(AdmobKind kind, AdmobEvent event, bool thread = false) {
        ASSERT_EQ(networks().raiseAdmobEvent(kind, event, thread), "");
    }
    void setPref(std::string_view key, int value) {
        PreferenceStore::of(**engine).setInt(key, value);
    }
    void clearLines() { engine->lines.clear(); }
    // The ops of the sdk lines written since the last clear, with their kind or placement.
    std::vector<std::string> sdkCalls() const {
        std::vector<std::string> calls;
        for (const std::string& line : engine->linesWith({"\"kind\":\"sdk\""})) {
            auto field = [&](const std::string& key) {
                const auto at = line.find("\"" + key + "\":\"");
                if (at == std::string::npos) return std::string();
                const auto from = at + key.size() + 4;
                return line.substr(from, line.find('"', from) - from);
            };
            std::string call = field("network") + " " + field("op");
            if (!field("adKind").empty()) call += " " + field("adKind");
            if (!field("placement").empty()) call += " " + field("placement");
            calls.push_back(call);
        }
        return calls;
    }
    // The debug console lines written since the last clear.
    std::vector<std::string> logs() const {
        std::vector<std::string> texts;
        for (const std::string& line : engine->linesWith({"\"kind\":\"log\""})) {
            const auto from = line.find("\"text\":\"") + 8;
            texts.push_back(line.substr(from, line.rfind('"') - from));
        }
        return texts;
    }

    std::unique_ptr<TestEngine> engine;
    FakeStoreGrants store;
    FakeSkipGrant skip;
    void SetUp() override {
        StoreRewardGrants::registerGrants(&store);
        SkipLevelRewardGrant::registerGrant(&skip);
    }
};

}  // namespace owl::test
