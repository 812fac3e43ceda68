// Ad scenarios run headless, end to end: script commands answer the scripted networks, and the
// simulated networks load on their own.
#include <gtest/gtest.h>

#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::OwlrouteRun;

TEST(AdsScenarioTest, ScriptedNetworksAnswerLoadsAndEventsFromTheScript) {
    const OwlrouteRun run(
        "wait 0.6\n"
        "ad admob load interstitialMain ok\n"
        "ad admob event interstitialMain closed thread\n"
        "frames 1\n"
        "ad admob load rewardedVideo ok\n"
        "ad admob event rewardedVideo rewarded thread\n"
        "frames 1\n"
        "ad nimbo result finished\n"
        "ad admob load largeBanner ok\n"
        "quit\n",
        {"--ads", "scripted", "--scene", "1"});
    const auto sdk = run.trace.of("sdk");
    const auto init = sdk.where("network", "nimbo").where("op", "initialize");
    ASSERT_EQ(init.count(), 1u);
    // Half a second after the start, on the first frame that reaches it.
    EXPECT_NEAR(init.firstTime(), 31.0 / 60, 1e-6);
    // The close came from another thread; the replacement is requested on the main loop.
    const auto mainLoads = sdk.where("op", "interstitialLoad").where("adKind", "interstitialMain");
    ASSERT_EQ(mainLoads.count(), 2u);
    EXPECT_EQ(mainLoads[1]["unit"], "owlroute-admob-interstitial-main");
    EXPECT_GT(mainLoads.timeOf(1), 0.6);
    const auto logs = run.trace.of("log");
    EXPECT_EQ(logs.where("text", "HandleRewardBasedVideoLoaded event received").count(), 1u);
    EXPECT_EQ(
        logs.where("text", "HandleRewardBasedVideoRewarded event received for 1 coins").count(),
        1u);
    const auto errors = run.trace.of("error");
    EXPECT_EQ(errors.where("text", "ad nimbo result finished: no Nimbo show is under way").count(),
              1u);
    EXPECT_EQ(errors.where("text", "ad admob load largeBanner ok: no largeBanner load is pending")
                  .count(),
              1u);
}

TEST(AdsScenarioTest, SimulatedNetworksLoadByThemselvesAndRefuseScriptAnswers) {
    const OwlrouteRun run("ad nimbo ready default yes\nwait 4\nquit\n", {"--seed", "7"});
    EXPECT_EQ(run.trace.of("error")
                  .where("text",
                         "ad nimbo ready default yes: the ad networks are simulated (run with "
                         "--ads scripted)")
                  .count(),
              1u);
    const auto video = run.trace.of("log").where([](const test::Json& line) {
        return line["text"].get<std::string>().starts_with("HandleRewardBasedVideo");
    });
    ASSERT_FALSE(video.empty());
    // Initialised on the frame at 0.517 s, the video answers on the first frame after its 2 s load.
    EXPECT_NEAR(test::numberOf(video.first(), "rt"), 152.0 / 60, 1e-6);
}

}  // namespace
}  // namespace owl
