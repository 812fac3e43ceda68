// The large banner that the pause, win, fail, settings and exit panels show 0.7 s after they
// open: a panel left before then hides it on the way out, and it does not come up afterwards.
#include <gtest/gtest.h>

#include <sstream>

#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;
using test::OwlrouteRun;

// Plays scripted runs of the game and checks from their traces when the large banner comes up
// after a panel opens or closes. A "Menu On" animation, a menu turning active or a stored level
// marks the moment that counts, and since() cuts off the lines before it. DrivingRun serves the
// panels of a level and MenuRun those of the menu. largeBanner() narrows a trace to one operation
// on that banner, so that an empty result means it did not happen.
test::TraceQuery largeBanner(const test::ParsedTrace& trace, const std::string& op) {
    return trace.of("sdk").where("adKind", "largeBanner").where("op", op);
}

// The stream keeps six significant digits, so 14.2333333 is written as 14.2333, which is fine
// enough for a wait in a script.
std::string seconds(double s) {
    std::ostringstream text;
    text << s;
    return text.str();
}

TEST(DelayedLargeBannerTest, APauseMenuLeftWithinItsFirstSecondsLeavesNoBanner) {
    for (const char* leave : {"ResumeButton", "ReplayButton", "HomeButton"}) {
        SCOPED_TRACE(leave);
        // The click comes 0.3 s after the pause, inside the 0.7 s delay, and the 3 s wait gives a
        // late banner time to show itself.
        const DrivingRun run(
            "wait 4\nclick PauseButton\nwait 0.3\nclick " + std::string(leave) + "\nwait 3\nquit\n",
            {"--pref", "SelectedLevel=1"});
        const double pause = run.trace.of("anim")
                                 .where("object", "Canvas/pauseMenu")
                                 .where("state", "Menu On")
                                 .firstTime();
        // The pause click follows a 4 s wait, so an earlier opening would not be the one this
        // script asked for.
        ASSERT_GT(pause, 3.9);
        // Hides before the pause say nothing about leaving the panel, so only later ones count.
        EXPECT_FALSE(largeBanner(run.trace, "bannerHide").since(pause).empty());
        EXPECT_TRUE(largeBanner(run.trace, "bannerShow").empty());
    }
}

TEST(DelayedLargeBannerTest, APauseMenuKeptOpenShowsTheBannerAfterItsDelay) {
    const DrivingRun run("wait 4\nclick PauseButton\nwait 1\nclick ResumeButton\nwait 1\nquit\n",
                         {"--pref", "SelectedLevel=1"});
    const double pause = run.trace.of("anim")
                             .where("object", "Canvas/pauseMenu")
                             .where("state", "Menu On")
                             .firstTime();
    const auto shows = largeBanner(run.trace, "bannerShow");
    ASSERT_EQ(shows.count(), 1u);
    // The tolerance is a little over one frame of 1/60 s, since the delay can only end on a frame.
    EXPECT_NEAR(shows.firstTime() - pause, 0.7, 0.02);
    // The first hide after the pause is later than the show, so nothing takes the banner down
    // before Resume is clicked.
    EXPECT_GT(largeBanner(run.trace, "bannerHide").since(pause).firstTime(), shows.firstTime());
}

TEST(DelayedLargeBannerTest, NextLevelPressedAsTheWinMenuComesUpCarriesNoBannerIntoTheNextLevel) {
    const std::string toTheFinish = "wait 3.5\nteleport finish\n";
    const std::vector<std::string> args{"--pref", "SelectedLevel=1"};
    // A first run finds when the win menu comes up; the same script replays to that moment.
    const DrivingRun watched(toTheFinish + "wait 12\nquit\n", args);
    const double win = watched.trace.of("active")
                           .where("object", "Canvas/winMenu")
                           .where("value", true)
                           .firstTime();
    ASSERT_GT(win, 10.0);
    // Left alone, the win menu does show the banner once, so its absence in the second run is due
    // to the early click.
    ASSERT_EQ(largeBanner(watched.trace, "bannerShow").count(), 1u);
    // The wait begins 3.5 s into the script and ends 0.2 s after the menu comes up: with win at
    // 14, it lasts 10.7 s and the click falls at about 14.2.
    const DrivingRun run(toTheFinish + "wait " + seconds(win - 3.5 + 0.2) +
                             "\nclick NextLevelButton\nwait 8\nquit\n",
                         args);
    const double press =
        run.trace.of("pref").where("key", "SelectedLevel").where("value", 2).firstTime();
    // The stored level turning 2 marks the press. Unless it falls within 0.7 s of the menu, a
    // missing banner would prove nothing.
    ASSERT_GT(press, win);
    ASSERT_LT(press, win + 0.7);
    // The second load of scene 2 shows that the game did go on to the next level.
    EXPECT_EQ(run.trace.of("scene").where("index", 2).count(), 2u);
    EXPECT_TRUE(largeBanner(run.trace, "bannerShow").empty());
}

// From the splash into the menu, the ad networks scripted with a small banner to show.
class MenuRun : public OwlrouteRun {
  public:
    // The small banner is made ready before the 3.1 s wait, so it is there when the menu asks for
    // it.
    explicit MenuRun(const std::string& script)
        : OwlrouteRun("ad nimbo ready Banner_Android yes\nwait 3.1\n" + script + "\nquit\n",
                      {"--ads", "scripted"}) {}
    // Both networks have a bannerShow operation; the network filter keeps Admob's large banner
    // out.
    [[nodiscard]] test::TraceQuery smallBannerShows() const {
        return trace.of("sdk").where("network", "nimbo").where("op", "bannerShow");
    }
};

TEST(DelayedLargeBannerTest, SettingsOrExitClosedEarlyBringBackOnlyTheSmallBanner) {
    for (const auto& [open, back] : {std::pair{"SettingsButton", "SettingsMenuBackButton"},
                                     std::pair{"OpenExitMenu", "ExitMenuNoButton"}}) {
        SCOPED_TRACE(open);
        const MenuRun run(std::string("click ") + open + "\nwait 0.3\nclick " + back + "\nwait 2");
        EXPECT_TRUE(largeBanner(run.trace, "bannerShow").empty());
        const auto hides = largeBanner(run.trace, "bannerHide");
        ASSERT_FALSE(hides.empty());
        // The last hide stands for the closing of the panel, because the controller's start-up
        // hides the large banner too.
        const double left = hides.last()["t"].get<double>();
        const auto small = run.smallBannerShows().since(left);
        ASSERT_EQ(small.count(), 1u);
        // The small banner's return has a 0.7 s delay of its own, counted from the closing.
        EXPECT_NEAR(small.firstTime() - left, 0.7, 0.02);
    }
}

TEST(DelayedLargeBannerTest, SettingsOpenedAgainBeforeTheSmallBannerReturnsKeepItHidden) {
    // The panel first stays open for 1 s, long enough for the large banner. It is opened again 0.3
    // s after closing, before the small banner's 0.7 s are over.
    const MenuRun run(
        "click SettingsButton\nwait 1\nclick SettingsMenuBackButton\nwait 0.3\n"
        "click SettingsButton\nwait 2");
    const auto opened =
        run.trace.of("anim").where("object", "settingsMenu").where("state", "Menu On");
    ASSERT_EQ(opened.count(), 2u);
    EXPECT_EQ(run.smallBannerShows().count(), 1u);  // the menu's own, as it opened
    // Over the settings panel only the large banner shows, 0.7 s after it opened again.
    EXPECT_TRUE(run.smallBannerShows().since(opened.timeOf(1)).empty());
    // timeOf() counts from 0, so 1 is the second opening; the show that belongs to the first one
    // is left out.
    const auto large = largeBanner(run.trace, "bannerShow").since(opened.timeOf(1));
    ASSERT_EQ(large.count(), 1u);
    EXPECT_NEAR(large.firstTime() - opened.timeOf(1), 0.7, 0.02);
}

}  // namespace
}  // namespace owl
