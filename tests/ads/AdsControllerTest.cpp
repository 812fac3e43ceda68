// The ad controller's start-up, gates, banners, interstitials and their alternation, on the
// scripted networks.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/AdCallBack.h"

namespace owl {
namespace {

using Calls = std::vector<std::string>;

// Drives the ad controller call by call against scripted networks and compares, in order, the SDK
// lines and debug lines it leaves in the engine's trace. A test starts an engine, scripts which
// ads are ready or loaded, clears the trace and then makes the calls under test, so that the
// start-up lines stay out of the comparison. Where a state leaves no line, the controller's public
// fields are read directly. A load that a test does not answer stays pending, and several tests
// rely on that.
class AdsControllerTest : public test::AdsFixture {};

TEST_F(AdsControllerTest, InitialisesBothNetworksOnceHalfASecondAfterItStarts) {
    start();
    // Two steps bracket the delay: at 0.45 s nothing has been called yet, and at 0.55 s the whole
    // sequence has run.
    engine->seconds(0.45);
    EXPECT_TRUE(sdkCalls().empty());
    engine->seconds(0.1);
    // Whole lists are compared, so the order counts: the large banner is created and loaded first
    // but hidden last, after the rewarded video and the three interstitials have been requested.
    EXPECT_EQ(sdkCalls(), (Calls{"nimbo initialize", "admob initialize",
                                 "admob bannerCreate largeBanner", "admob bannerLoad largeBanner",
                                 "admob rewardedLoad rewardedVideo",
                                 "admob interstitialCreate interstitialMain",
                                 "admob interstitialLoad interstitialMain",
                                 "admob interstitialCreate interstitialGame",
                                 "admob interstitialLoad interstitialGame",
                                 "admob interstitialCreate interstitialRewarded",
                                 "admob interstitialLoad interstitialRewarded",
                                 "admob bannerHide largeBanner"}));
    EXPECT_EQ(logs(), (Calls{"<color=green>Calling :- HideAdMobBannerLarge </color>",
                             "<color=green> Ads Initialized </color>"}));
    EXPECT_FLOAT_EQ((*engine)->time().timeScale(), 1.0f);
}

TEST_F(AdsControllerTest, OfflineAtStartShowsNothingForTheWholeRunButStillFlipsTheAlternation) {
    start(/*online=*/false);
    engine->seconds(1);
    EXPECT_FALSE(ads()._isNimboAds);
    EXPECT_FALSE(ads()._isInterstialMainAdAvailable);
    EXPECT_TRUE(ads()._isInterstialRewardedAdAvailable);  // keeps its value
    (*engine)->app().setReachability(NetworkReachability::ViaCarrierDataNetwork);
    // The connection is back and a Nimbo ad is ready by now, so the silence below comes from the
    // check made at the start and not from a lack of ads.
    networks().setNimboReady("default", true);
    clearLines();
    std::vector<int> zs;
    for (int i = 0; i < 3; ++i) {
        ads().Nimbo_InterstitialMain_Ad();
        zs.push_back(ads()._z);
    }
    // The flip does not depend on a show: from 0, _z reads 1, 0 and 1 after the three calls.
    EXPECT_EQ(zs, (std::vector<int>{1, 0, 1}));
    ads().Show_SmallBanner();
    ads().Hide_SmallBanner();
    ads().Show_LargeBanner();
    ads().Hide_LargeBanner();
    ads().Show_LargeBannerCustom(AdPosition::Center);
    ads().Hide_LargeBannerCustom();
    ads().Show_Admob_InterstitialMain();
    ads().Show_Admob_InterstitialGame();
    ads().Show_Admob_InterstitialRewarded();
    ads().NimboVideo_Ad();
    ads().ShowRewardedVideo_InterstitialAd();
    ads().ShowRewarded_VideoAd();
    ads().NimboRewarded();
    ads().ShowAdmobRewardedVideo();
    // The frames give work that a call might have put off to the main loop the chance to reach the
    // trace.
    engine->frames(5);
    EXPECT_TRUE(sdkCalls().empty());
    // Both pointers are still null after all the calls above, so none of them makes up later for
    // the start-up that did not happen.
    EXPECT_EQ(ads()._largebannerView, nullptr);
    EXPECT_EQ(ads()._interstitialMain, nullptr);
    EXPECT_EQ(store.total, 0);
}

TEST_F(AdsControllerTest, AfterAdsAreRemovedOnlyTheHidesAndTheRewardedInterstitialStillAct) {
    startInitialised();
    networks().setNimboReady("default", true);
    networks().setNimboReady("Interstitial_Android", true);
    networks().setNimboReady("Banner_Android", true);
    answer(AdmobKind::InterstitialMain, true);
    answer(AdmobKind::InterstitialGame, true);
    // Set only after the start-up, when the banner and the interstitials exist and two loads are
    // answered. The calls below are therefore stopped by the preference and not by missing ads.
    setPref("adsRemoved", 1);
    clearLines();
    ads().Show_SmallBanner();
    ads().Show_LargeBanner();
    ads().Nimbo_InterstitialMain_Ad();
    ads().NimboVideo_Ad();
    ads().Show_Admob_InterstitialMain();
    ads().Show_Admob_InterstitialGame();
    ads().RequestInterstitialMain();
    EXPECT_TRUE(sdkCalls().empty());
    EXPECT_TRUE(logs().empty());
    // Here the call stops before the flip, unlike the offline case, where _z changes although
    // nothing is shown.
    EXPECT_EQ(ads()._z, 0);

    ads().Hide_LargeBanner();
    ads().Hide_SmallBanner();
    ads().Show_Admob_InterstitialRewarded();  // its load is still pending: a new request
    // Both hides reach their networks, so a banner that is already up can still be taken down once
    // ads are removed.
    EXPECT_EQ(sdkCalls(), (Calls{"admob bannerHide largeBanner", "nimbo bannerHide",
                                 "admob interstitialDestroy interstitialRewarded",
                                 "admob interstitialCreate interstitialRewarded",
                                 "admob interstitialLoad interstitialRewarded"}));
    // Three calls leave two lines, because hiding the small banner writes none.
    EXPECT_EQ(logs(), (Calls{"<color=green>Calling :- HideAdMobBannerLarge </color>",
                             "<color=green>Calling :- ShowAdMobInterstial </color>"}));
}

TEST_F(AdsControllerTest, TheAlternationTriesNimboThenAdmobFirst) {
    // With both ready, the three calls alternate Nimbo, Admob, Nimbo. With only Admob loaded they
    // give a single show: one load was answered, and that ad is not shown a second time.
    const struct {
        const char* name;
        bool nimboReady, admobLoaded;
        Calls shows;
    } cases[] = {
        {"both ready", true, true,
         {"nimbo show Interstitial_Android", "admob interstitialShow interstitialMain",
          "nimbo show Interstitial_Android"}},
        {"Admob only", false, true, {"admob interstitialShow interstitialMain"}},
        {"neither", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine and controller, so _z begins at 0 again and no load has
        // been answered.
        startInitialised();
        // The two placements are set alike here; the next test sets only the first and gets a
        // different result.
        networks().setNimboReady("default", c.nimboReady);
        networks().setNimboReady("Interstitial_Android", c.nimboReady);
        if (c.admobLoaded) answer(AdmobKind::InterstitialMain, true);
        clearLines();
        std::vector<int> zs;
        for (int i = 0; i < 3; ++i) {
            ads().Nimbo_InterstitialMain_Ad();
            zs.push_back(ads()._z);
        }
        Calls shows;
        // Matching "how" catches both "show" and "interstitialShow", and leaves out the destroy,
        // create and load calls of replacement requests.
        for (const auto& call : sdkCalls())
            if (call.find("how") != std::string::npos) shows.push_back(call);
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(zs, (std::vector<int>{1, 0, 1}));
    }
}

TEST_F(AdsControllerTest, DefaultPlacementReadyButVideoPlacementNotShowsNothingAndDoesNotFallBack) {
    startInitialised();
    networks().setNimboReady("default", true);
    answer(AdmobKind::InterstitialMain, true);
    clearLines();
    ads().Nimbo_InterstitialMain_Ad();
    // A ready "default" settles the choice of Nimbo, so the loaded Admob interstitial is not
    // tried. The log line is written even though no show follows.
    EXPECT_TRUE(sdkCalls().empty());
    EXPECT_EQ(logs(), Calls{"<color=green> Nimbo-Video </color>"});
}

TEST_F(AdsControllerTest, AShowDuringAPendingLoadReplacesTheObjectAndShowsNothing) {
    startInitialised();
    // Taken before the show, so that the old object can be compared with its replacement and asked
    // whether it was destroyed.
    const auto first = ads()._interstitialMain;
    clearLines();
    ads().Show_Admob_InterstitialMain();
    // There is no interstitialShow among the calls: the first load was never answered, and the
    // replacement starts out pending as well.
    EXPECT_EQ(sdkCalls(), (Calls{"admob interstitialDestroy interstitialMain",
                                 "admob interstitialCreate interstitialMain",
                                 "admob interstitialLoad interstitialMain"}));
    EXPECT_NE(ads()._interstitialMain, first);
    EXPECT_TRUE(first->destroyed());
}

TEST_F(AdsControllerTest, AClosedInterstitialIsUnavailableUntilItsReplacementLoads) {
    startInitialised();
    answer(AdmobKind::InterstitialMain, true);
    ads().Show_Admob_InterstitialMain();
    clearLines();
    raise(AdmobKind::InterstitialMain, AdmobEvent::Closed);
    // The flag falls within the event call itself, before a frame has run.
    EXPECT_FALSE(ads()._isInterstialMainAdAvailable);
    engine->frames(1);  // the new request is made on the main loop's next step
    EXPECT_EQ(sdkCalls(), (Calls{"admob interstitialDestroy interstitialMain",
                                 "admob interstitialCreate interstitialMain",
                                 "admob interstitialLoad interstitialMain"}));
    // Loaded but still unavailable: a show requests yet another replacement.
    answer(AdmobKind::InterstitialMain, true);
    EXPECT_TRUE(ads()._isInterstialMainAdAvailable);
    // Clearing the flag by hand separates the two things a show depends on: the object is loaded,
    // yet without the flag it is not shown.
    ads()._isInterstialMainAdAvailable = false;
    clearLines();
    ads().Show_Admob_InterstitialMain();
    // The three calls are the destroy, create and load of a replacement, as listed above.
    EXPECT_EQ(sdkCalls().size(), 3u);
    // The answer to the new load raises the flag again, so the next show goes through as a single
    // call.
    answer(AdmobKind::InterstitialMain, true);
    clearLines();
    ads().Show_Admob_InterstitialMain();
    EXPECT_EQ(sdkCalls(), Calls{"admob interstitialShow interstitialMain"});
}

TEST_F(AdsControllerTest, CustomLargeBannerMovesAndShowsAViewOrCreatesOneHidden) {
    startInitialised();
    clearLines();
    ads().Show_LargeBannerCustom(AdPosition::BottomLeft);
    // The position goes out before the show, so the banner comes up in its new place.
    EXPECT_EQ(sdkCalls(),
              (Calls{"admob bannerSetPosition largeBanner", "admob bannerShow largeBanner"}));
    EXPECT_TRUE(ads()._bigBanner);
    ads().Hide_LargeBannerCustom();
    EXPECT_FALSE(ads()._bigBanner);

    // With no view (ads were removed at initialisation), one is created at the configured
    // position and left hidden.
    start();
    // Set after start() but before the 0.5 s delay is over, so the start-up finds ads removed and
    // makes no banner view.
    setPref("adsRemoved", 1);
    engine->seconds(0.6);
    ASSERT_EQ(ads()._largebannerView, nullptr);
    setPref("adsRemoved", 0);
    clearLines();
    ads().Show_LargeBannerCustom(AdPosition::Center);
    EXPECT_EQ(sdkCalls(), (Calls{"admob bannerCreate largeBanner", "admob bannerLoad largeBanner"}));
    ASSERT_NE(ads()._largebannerView, nullptr);
    // The requested Center plays no part when the view is created: Top is the largeBannerPosition
    // from testAdIds().
    EXPECT_EQ(ads()._largebannerView->position(), AdPosition::Top);
    EXPECT_FALSE(ads()._largebannerView->visible());
    // The flag is set while the view is hidden, so it tells that a custom banner was asked for,
    // not that one is on screen.
    EXPECT_TRUE(ads()._bigBanner);
}

TEST_F(AdsControllerTest, ASecondControllerRemovesItselfAndLeavesTheFirstOnesState) {
    startInitialised();
    AdsController* first = &ads();
    // Moves _z to 1, a value that a fresh controller would not have, so the check below can tell
    // whether the state was kept.
    ads().Nimbo_InterstitialMain_Ad();
    const auto main = ads()._interstitialMain;
    clearLines();
    (*engine)->loadScene(1);
    // Scene 1 builds a controller of its own; the frames let it remove itself before the
    // controllers are counted.
    engine->frames(2);
    int controllers = 0;
    (*engine)->forEach<AdsController>([&](AdsController&) { ++controllers; });
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(AdsController::Instance(), first);
    EXPECT_EQ(first->_z, 1);
    EXPECT_EQ(first->_interstitialMain, main);
    // One second is longer than the 0.5 s delay, so a start-up set going by the second controller
    // would have shown up by now.
    engine->seconds(1);
    EXPECT_TRUE(sdkCalls().empty());  // no second initialisation
}

TEST_F(AdsControllerTest, DebugLinesAreWrittenOnlyWhileShowDebugsIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        startInitialised(on);
        clearLines();
        ads().Show_SmallBanner();
        ads().Show_LargeBanner();
        ads().Hide_LargeBanner();
        ads().Show_Admob_InterstitialGame();
        ads().NimboVideo_Ad();
        ads().NimboRewarded();
        // Six calls give six lines, also for Nimbo calls whose placements this test never made
        // ready. The two banner lines end in the positions from testAdIds().
        const Calls expected =
            on ? Calls{"<color=green>Calling :- ShowAdMobBanner </color>Bottom",
                       "<color=green> ShowAdMobLargeBanners </color>Top",
                       "<color=green>Calling :- HideAdMobBannerLarge </color>",
                       "<color=green>Calling :- ShowAdMobInterstial </color>",
                       "<color=green> Nimbo-Video </color>", "<color=green> Nimbo Rewarded </color>"}
               : Calls{};
        EXPECT_EQ(logs(), expected);
    }
}

TEST_F(AdsControllerTest, AdCallBackReachesTheSurvivingController) {
    startInitialised();
    answer(AdmobKind::InterstitialGame, true);
    // The object is given no reference to the controller, so its calls have to find the surviving
    // one by themselves.
    auto& callbacks = (*engine)->createObject("buttons").addComponent<AdCallBack>();
    clearLines();
    callbacks.InterstitialAdGamePlay();
    callbacks.ShuffleNimbo_AdmobMain();
    // Only the first line is compared, since the alternation after it may add lines of its own; _z
    // shows that it ran.
    EXPECT_EQ(sdkCalls().front(), "admob interstitialShow interstitialGame");
    EXPECT_EQ(ads()._z, 1);
}

}  // namespace
}  // namespace owl
