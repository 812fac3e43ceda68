/*
 * Starts fresh engines for the ad tests, steers the networks' answers and turns the trace into
 * plain strings that can be compared as lists. GoogleTest runs SetUp before each test body, which
 * registers the fakes; the test then calls start() or startInitialised() itself. The other helpers
 * work on the engine made by the last such call, so they must come after it. sdkCalls() and logs()
 * read the same trace, and clearLines() empties it for both.
 */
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

// Counts each reward under its method's name without "Give" and "Reward", such as UnlockBus2, so a
// test can tell which one was given.
class FakeStoreGrants : public StoreRewardGrants {
  public:
    void GiveUnlockFullGameReward() override { count("UnlockFullGame"); }
    void GiveRemoveAdsReward() override { count("RemoveAds"); }
    void GiveUnlockAllLevelsReward() override { count("UnlockAllLevels"); }
    void GiveUnlockBus2Reward() override { count("UnlockBus2"); }
    void GiveUnlockBus3Reward() override { count("UnlockBus3"); }
    void GiveUpgradeBusReward() override { count("UpgradeBus"); }
    // Reading with [] adds a missing name at 0, so a reward that was never given compares equal to
    // 0.
    std::map<std::string, int> grants;
    // Counted in step with grants but cleared separately, so a test that starts over must reset
    // both.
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

// The two banners get different positions, so a test can tell which setting was used. Fields not
// set here keep the defaults of Ad_Ids.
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
        // Captures showDebugs by value, because the builder is kept and runs again when scene 1 is
        // loaded, after start() has returned.
        auto build = [showDebugs](Engine& e) {
            auto& c = e.createObject("AdsController").addComponent<AdsController>();
            c.adIds = std::make_shared<Ad_Ids>(testAdIds());
            c.showDebugs = showDebugs;
        };
        // The new engine is built before the assignment destroys the old one. References taken
        // from the old engine are invalid afterwards.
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
    // An empty string means that the networks accepted the answer. A failed ASSERT leaves only
    // this helper, and the test body goes on.
    void answer(AdmobKind kind, bool ok) { ASSERT_EQ(networks().answerAdmobLoad(kind, ok), ""); }
    void raise(AdmobKind kind, AdmobEvent event, bool thread = false) {
        ASSERT_EQ(networks().raiseAdmobEvent(kind, event, thread), "");
    }
    void setPref(std::string_view key, int value) {
        PreferenceStore::of(**engine).setInt(key, value);
    }
    void clearLines() { engine->trace.clear(); }
    // The ops of the sdk lines written since the last clear, with their kind or placement.
    std::vector<std::string> sdkCalls() const {
        std::vector<std::string> calls;
        for (const Json& line : engine->trace.of("sdk")) {
            std::string call = line.value("network", "") + " " + line.value("op", "");
            // A missing field reads as empty and is left out: a line may become "admob bannerLoad
            // largeBanner" or just "nimbo bannerHide".
            for (const char* field : {"adKind", "placement"})
                if (!line.value(field, "").empty()) call += " " + line.value(field, "");
            calls.push_back(call);
        }
        return calls;
    }
    // The debug console lines written since the last clear.
    std::vector<std::string> logs() const {
        std::vector<std::string> texts;
        for (const Json& line : engine->trace.of("log")) texts.push_back(line.value("text", ""));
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
