// The rewarded chain over both networks, when an ad counts as watched, and the reward dispatch.
#include <gtest/gtest.h>

#include <thread>

#include "AdsFixture.h"
#include "store/PreferenceStore.h"

namespace owl {
namespace {

using Calls = std::vector<std::string>;

// Follows a watched ad to its reward: a rewarded call picks an ad, the network's answer or event
// makes a grant due, and the number stored under RewardNumber picks the reward. A finished Nimbo
// view grants within the answer itself. Admob events only raise a flag, _Complete or _Skip, which
// the next frame turns into a grant and lowers again. The tests therefore store the number first,
// raise the event, run a frame and then read the fakes' counts.
class RewardedVideoTest : public test::AdsFixture {};

TEST_F(RewardedVideoTest, NimboGrantsAtOnceOnlyAFinishedView) {
    const struct {
        NimboShowResult result;
        int grants;
    } cases[] = {{NimboShowResult::Finished, 1},
                 {NimboShowResult::Skipped, 0},
                 {NimboShowResult::Failed, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        startInitialised();
        // The fakes outlive a restart of the engine, so the counts of the case before are cleared
        // by hand.
        store.grants.clear();
        store.total = 0;
        setPref("RewardNumber", 1);
        networks().setNimboReady("Rewarded_Android", true);
        // The Admob video is loaded as well, so the single Nimbo call below shows that Nimbo comes
        // first in the chain.
        answer(AdmobKind::RewardedVideo, true);
        clearLines();
        ads().ShowRewardedVideo_InterstitialAd();
        EXPECT_EQ(sdkCalls(), Calls{"nimbo show Rewarded_Android"});
        EXPECT_EQ(logs(), Calls{"<color=green> Nimbo Game + Admob Rewarded </color>"});
        ASSERT_EQ(networks().answerNimboShow(c.result), "");
        EXPECT_EQ(store.grants["UnlockFullGame"], c.grants);  // without waiting for a frame
        // The frames would bring out a second grant if the finished view had also left a flag
        // raised.
        engine->frames(2);
        EXPECT_EQ(store.total, c.grants);
    }
}

TEST_F(RewardedVideoTest, TheRewardedLineWritesTheAmountAsAPlainNumber) {
    // Plain digits are expected from 0.0001 up to fifteen digits before the point. Beyond that an
    // exponent with a sign and at least two digits is used: 1e15 gives 1E+15 and 0.00001 gives
    // 1E-05.
    const struct {
        double amount;
        const char* written;
    } cases[] = {{3, "3"},
                 {2.5, "2.5"},
                 {100000, "100000"},
                 {0.0001, "0.0001"},
                 {123456789012345.0, "123456789012345"},
                 {-7.25, "-7.25"},
                 {0, "0"},
                 {1e15, "1E+15"},
                 {0.00001, "1E-05"},
                 {2.5e-20, "2.5E-20"}};
    startInitialised(/*showDebugs=*/false);
    for (const auto& c : cases) {
        clearLines();
        // Calling the handler directly lets the test choose the amount; the events raised in the
        // other tests carry 1 coins.
        ads().HandleRewardBasedVideoRewarded({"coins", c.amount});
        EXPECT_EQ(logs(), Calls{std::string("HandleRewardBasedVideoRewarded event received for ") +
                                c.written + " coins"})
            << c.amount;
    }
}

TEST_F(RewardedVideoTest, TheAdmobVideoGrantsNextFrameAndIsSpentAfterOneShow) {
    startInitialised(/*showDebugs=*/false);
    setPref("RewardNumber", 4);
    answer(AdmobKind::RewardedVideo, true);
    // Loaded from the start although the video goes first; it is what the second call below falls
    // back to.
    answer(AdmobKind::InterstitialRewarded, true);
    clearLines();
    ads().ShowRewardedVideo_InterstitialAd();
    EXPECT_EQ(sdkCalls(), Calls{"admob rewardedShow rewardedVideo"});
    raise(AdmobKind::RewardedVideo, AdmobEvent::Opening);
    raise(AdmobKind::RewardedVideo, AdmobEvent::Rewarded);
    // The event only leaves the flag behind; nothing is granted until a frame runs.
    EXPECT_TRUE(ads()._Complete);
    EXPECT_EQ(store.total, 0);
    engine->frames(1);
    EXPECT_EQ(store.grants["UnlockBus2"], 1);
    EXPECT_FALSE(ads()._Complete);
    raise(AdmobKind::RewardedVideo, AdmobEvent::Closed);
    // Written although showDebugs is off.
    EXPECT_EQ(logs(), (Calls{"HandleRewardBasedVideoOpened event received",
                             "HandleRewardBasedVideoRewarded event received for 1 coins",
                             "HandleRewardBasedVideoClosed event received"}));

    clearLines();
    // The one answered video load is used up, so the chain moves on to the rewarded interstitial.
    ads().ShowRewardedVideo_InterstitialAd();
    EXPECT_EQ(sdkCalls(), Calls{"admob interstitialShow interstitialRewarded"});
    EXPECT_TRUE(logs().empty());
}

TEST_F(RewardedVideoTest, TheRewardedInterstitialGrantsOnOpeningAndClosingKeepsTheGrant) {
    startInitialised();
    setPref("RewardNumber", 3);
    // With the video load failed and no Nimbo ad made ready, the chain comes down to the
    // interstitial.
    answer(AdmobKind::RewardedVideo, false);
    answer(AdmobKind::InterstitialRewarded, true);
    ads().ShowRewardedVideo_InterstitialAd();
    raise(AdmobKind::InterstitialRewarded, AdmobEvent::Opening);
    raise(AdmobKind::InterstitialRewarded, AdmobEvent::Closed);
    // Opening makes the grant due, and Closed, which arrives before a frame has run, must not take
    // it back.
    EXPECT_TRUE(ads()._Skip);
    EXPECT_FALSE(ads()._isInterstialRewardedAdAvailable);
    clearLines();
    engine->frames(1);
    EXPECT_EQ(store.grants["UnlockAllLevels"], 1);
    EXPECT_FALSE(ads()._Skip);
    // A single frame does both jobs: it pays the grant and requests the replacement for the closed
    // interstitial.
    EXPECT_EQ(sdkCalls(), (Calls{"admob interstitialDestroy interstitialRewarded",
                                 "admob interstitialCreate interstitialRewarded",
                                 "admob interstitialLoad interstitialRewarded"}));
    // More frames must not pay the same opening again.
    engine->frames(3);
    EXPECT_EQ(store.total, 1);
}

TEST_F(RewardedVideoTest, WithNothingAvailableTheChainRequestsARewardedInterstitial) {
    startInitialised();
    clearLines();
    ads().ShowRewarded_VideoAd();  // without the interstitial fallback: nothing at all
    EXPECT_TRUE(sdkCalls().empty());
    ads().ShowRewardedVideo_InterstitialAd();
    // The three calls are the destroy, create and load of a replacement, with no show among them.
    EXPECT_EQ(sdkCalls().size(), 3u);
    EXPECT_EQ(sdkCalls()[1], "admob interstitialCreate interstitialRewarded");
}

TEST_F(RewardedVideoTest, AfterAdsAreRemovedRewardedAdsStillShowAndGrant) {
    startInitialised();
    // This preference stops the banners and the plain interstitials, but the rewarded video is
    // shown and paid all the same.
    setPref("adsRemoved", 1);
    setPref("RewardNumber", 6);
    answer(AdmobKind::RewardedVideo, true);
    ads().ShowRewardedVideo_InterstitialAd();
    raise(AdmobKind::RewardedVideo, AdmobEvent::Rewarded);
    engine->frames(1);
    EXPECT_EQ(store.grants["UpgradeBus"], 1);
}

TEST_F(RewardedVideoTest, TheDispatchGrantsTheStoredNumbersRewardWhenItsSceneIsLoaded) {
    // Numbers 1 to 6 need the store grants and 7 needs the skip grant, so 7 with only the menu, or
    // 2 with only the driving scene, gives nothing. 0, 8 and -1 give nothing even with both
    // registered.
    const struct {
        int number;
        bool menuLoaded, drivingLoaded;
        const char* grant;  // null: none
    } cases[] = {
        {1, true, false, "UnlockFullGame"},
        {2, true, false, "RemoveAds"},
        {3, true, false, "UnlockAllLevels"},
        {4, true, false, "UnlockBus2"},
        {5, true, false, "UnlockBus3"},
        {6, true, false, "UpgradeBus"},
        {7, false, true, "SkipLevel"},
        {7, true, false, nullptr},
        {2, false, true, nullptr},
        {0, true, true, nullptr},
        {8, true, true, nullptr},
        {-1, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        startInitialised();
        store.grants.clear();
        store.total = 0;
        skip.skips = 0;
        // Taking a fake out of the registry stands for its scene not being loaded.
        if (!c.menuLoaded) StoreRewardGrants::unregisterGrants(&store);
        if (!c.drivingLoaded) SkipLevelRewardGrant::unregisterGrant(&skip);
        setPref("RewardNumber", c.number);
        // Raising the flag by hand goes straight to the dispatch, with no ad involved.
        ads()._Complete = true;
        engine->frames(1);
        // The flag falls even when nothing could be granted, so the reward is not held back for a
        // later scene.
        EXPECT_FALSE(ads()._Complete);
        const int granted = store.total + skip.skips;
        EXPECT_EQ(granted, c.grant ? 1 : 0);
        // SkipLevel is counted by the other fake, so it has no entry in this map.
        if (c.grant && std::string(c.grant) != "SkipLevel") {
            EXPECT_EQ(store.grants[c.grant], 1);
        }
        EXPECT_EQ(PreferenceStore::of(**engine).getInt("RewardNumber"), c.number);  // stays stored
        // Put back for the next case, because SetUp runs once for the whole test and not for each
        // case.
        StoreRewardGrants::registerGrants(&store);
        SkipLevelRewardGrant::registerGrant(&skip);
    }
}

TEST_F(RewardedVideoTest, AStaleNumberGrantsAgain) {
    startInitialised();
    setPref("RewardNumber", 5);
    // The number is stored once but the flag is raised twice. A grant does not clear the number,
    // so 5 gives UnlockBus3 both times.
    for (int i = 0; i < 2; ++i) {
        ads()._Complete = true;
        engine->frames(1);
    }
    EXPECT_EQ(store.grants["UnlockBus3"], 2);
}

// Admob delivers its rewarded events on its own thread while the main loop runs frames: the
// hand-over must grant each watched ad exactly once, without a data race (run under TSan).
TEST_F(RewardedVideoTest, RewardedEventsFromAnotherThreadGrantExactlyOncePerWatchedAd) {
    constexpr int kAds = 10'000;
    startInitialised(/*showDebugs=*/false);
    setPref("RewardNumber", 2);
    AdmobRewardedVideo& video = networks().admob().rewardBasedVideo();
    std::shared_ptr<AdmobFullScreenAd> interstitial;
    // Tells how many ads the other thread may raise: ad i waits until turn is above i, so ad 0
    // starts when turn becomes 1.
    std::atomic<int> turn{0};
    std::thread sdk([&] {
        for (int i = 0; i < kAds; ++i) {
            while (turn.load(std::memory_order_acquire) <= i) std::this_thread::yield();
            // Every other ad, a rewarded interstitial closes first on the same thread.
            if (i % 2) interstitial->raise(AdmobEvent::Closed);
            video.raise(AdmobEvent::Rewarded);
        }
    });
    bool stalled = false;
    for (int i = 0; i < kAds && !stalled; ++i) {
        // Written before turn is stored. The release store and the acquire load make the new
        // pointer visible to the other thread, which reads it only in its own turn; swapping the
        // two lines would be a data race.
        interstitial = networks().admob().current(AdmobKind::InterstitialRewarded);
        turn.store(i + 1, std::memory_order_release);
        long frames = 0;
        // The next ad waits for this one's grant. _Complete is a single flag, so two events before
        // the same frame could not be told apart.
        while (store.total.load() < i + 1 && !stalled) {
            engine->frames(1);
            if (++frames > 1'000'000) stalled = true;
            std::this_thread::yield();
        }
    }
    sdk.join();
    // Two more frames let a surplus grant appear before the exact counts are compared.
    engine->frames(2);
    ASSERT_FALSE(stalled);
    EXPECT_EQ(store.grants["RemoveAds"], kAds);
    EXPECT_EQ(engine->trace.of("log")
                  .where("text", "HandleRewardBasedVideoRewarded event received for 1 coins")
                  .count(),
              static_cast<std::size_t>(kAds));
    // One create comes from the start-up and one from each odd-numbered ad that closes an
    // interstitial: 1 + 10000 / 2 = 5001.
    EXPECT_EQ(engine->trace.of("sdk")
                  .where("op", "interstitialCreate")
                  .where("adKind", "interstitialRewarded")
                  .count(),
              static_cast<std::size_t>(1 + kAds / 2));
}

}  // namespace
}  // namespace owl
