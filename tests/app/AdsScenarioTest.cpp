// Ad scenarios run headless, end to end: script commands answer the scripted networks, and the
// simulated networks load on their own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunOwlroute.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using test::runOwlroute;
using test::TempDir;

std::vector<std::string> traceOf(const std::vector<std::string>& extra, const std::string& script) {
    TempDir dir;
    std::ofstream(dir / "s.txt") << script;
    std::vector<std::string> args{"--headless", "--profile", (dir / "p").string(), "--script",
                                  (dir / "s.txt").string(), "--trace", (dir / "t.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = runOwlroute(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(dir / "t.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t indexOf(const std::vector<std::string>& lines, const std::string& part) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return i;
    return lines.size();
}

TEST(AdsScenarioTest, ScriptedNetworksAnswerLoadsAndEventsFromTheScript) {
    const auto lines = traceOf({"--ads", "scripted", "--scene", "1"},
                               "wait 0.6\n"
                               "ad admob load interstitialMain ok\n"
                               "ad admob event interstitialMain closed thread\n"
                               "frames 1\n"
                               "ad admob load rewardedVideo ok\n"
                               "ad admob event rewardedVideo rewarded thread\n"
                               "frames 1\n"
                               "ad nimbo result finished\n"
                               "ad admob load largeBanner ok\n"
                               "quit\n");
    const auto init = indexOf(lines, "\"network\":\"nimbo\",\"op\":\"initialize\"");
    ASSERT_LT(init, lines.size());
    EXPECT_NE(lines[init].find("\"t\":0.5"), std::string::npos) << lines[init];
    // The close came from another thread; the replacement is requested on the main loop.
    const auto closedAt = indexOf(lines, "\"op\":\"interstitialLoad\",\"unit\":\"owlroute");
    EXPECT_LT(closedAt, lines.size());
    std::size_t mainLoads = 0;
    for (const auto& line : lines)
        mainLoads += line.find("interstitialLoad") != std::string::npos &&
                     line.find("\"adKind\":\"interstitialMain\"") != std::string::npos;
    EXPECT_EQ(mainLoads, 2u);
    EXPECT_LT(indexOf(lines, "HandleRewardBasedVideoLoaded event received"), lines.size());
    EXPECT_LT(indexOf(lines, "HandleRewardBasedVideoRewarded event received for 1 coins"),
              lines.size());
    EXPECT_LT(indexOf(lines, "ad nimbo result finished: no Nimbo show is under way"), lines.size());
    EXPECT_LT(indexOf(lines, "ad admob load largeBanner ok: no largeBanner load is pending"),
              lines.size());
}

TEST(AdsScenarioTest, SimulatedNetworksLoadByThemselvesAndRefuseScriptAnswers) {
    const auto lines = traceOf({"--seed", "7"}, "ad nimbo ready default yes\nwait 4\nquit\n");
    EXPECT_LT(indexOf(lines, "ad nimbo ready default yes: the ad networks are simulated"),
              lines.size());
    const auto video = indexOf(lines, "HandleRewardBasedVideo");
    ASSERT_LT(video, lines.size());
    // Initialised at 0.5 s, the video answers after its 2 s load.
    EXPECT_NE(lines[video].find("\"rt\":2.5"), std::string::npos) << lines[video];
}

}  // namespace
}  // namespace owl
