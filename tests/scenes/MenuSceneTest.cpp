// The splash and menu scenes played headless from a script, checked through the trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/RunOwlroute.h"
#include "support/TempDir.h"

namespace owl {
namespace {

struct Played {
    std::vector<std::string> lines;
    std::string prefs;
    // Lines holding every fragment.
    [[nodiscard]] std::vector<std::string> with(std::initializer_list<std::string> parts) const {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            bool all = true;
            for (const auto& p : parts) all = all && line.find(p) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }
    [[nodiscard]] bool has(std::initializer_list<std::string> parts) const {
        return !with(parts).empty();
    }
    // Game time of the first line holding every fragment; -1 if none.
    [[nodiscard]] double timeOf(std::initializer_list<std::string> parts) const {
        const auto found = with(parts);
        if (found.empty()) return -1;
        const auto at = found.front().find("\"t\":");
        return std::strtod(found.front().c_str() + at + 4, nullptr);
    }
};

// Plays a script from the splash scene (after `wait 3.1` the menu is open).
Played play(const std::string& script, std::vector<std::string> args = {}) {
    test::TempDir dir;
    const auto scriptPath = dir / "s.txt";
    std::ofstream(scriptPath) << script << "\nquit\n";
    const auto trace = (dir / "t.jsonl").string();
    const auto profile = (dir / "p").string();
    std::vector<std::string> full = {"--headless",        "--ads",   "scripted",
                                     "--profile",         profile,   "--script",
                                     scriptPath.string(), "--trace", trace};
    full.insert(full.end(), args.begin(), args.end());
    const auto run = test::runOwlroute(full);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Played played;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) played.lines.push_back(line);
    played.prefs = test::runOwlroute({"--profile", profile, "--print-prefs"}).out;
    return played;
}

std::string obj(const std::string& path) {
    return "\"object\":\"" + path + "\"";
}
std::string val(const std::string& v) {
    return "\"value\":" + v;
}

TEST(StartUpTest, TheSplashOpensTheMenuAfterThreeSecondsWithOneMusicObjectThroughout) {
    const Played p = play(
        "wait 3.1\nclick SelectLevelButton\nclick LevelMenuNextButton 0\nwait 4.2\n"
        "wait 12\nclick PauseButton\nclick HomeButton\nwait 4.5");
    const auto scenes = p.with({"\"kind\":\"scene\""});
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_NEAR(p.timeOf({"\"kind\":\"scene\",\"index\":1"}), 3.0, 1.0 / 60 + 1e-6);
    // The music started once and was never stopped; the later scenes' copies removed themselves.
    EXPECT_EQ(p.with({"\"kind\":\"sound\"", obj("BG Audio Source")}).size(), 1u);
    // Menu, driving scene, menu again: each brought a copy that removed itself.
    EXPECT_EQ(p.with({"\"kind\":\"destroy\"", obj("BG Audio Source")}).size(), 3u);
    EXPECT_EQ(p.with({"\"kind\":\"resolution\""}).size(), 0u);  // 4096 MB by default
}

TEST(StartUpTest, TheResolutionRuleFollowsTheDeviceMemory) {
    const struct {
        const char* memory;
        const char* screen;
        const char* expected;  // empty: the native resolution stays
    } cases[] = {
        {"1024", "1080x1920", "\"width\":540,\"height\":960"},
        {"1025", "1080x1920", "\"width\":756,\"height\":1344"},
        {"2048", "1080x1920", "\"width\":756,\"height\":1344"},
        {"2049", "1080x1920", ""},
        {"1500", "720x1280", "\"width\":503,\"height\":896"},
        {"512", "720x1280", "\"width\":360,\"height\":640"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.memory) + " MB, " + c.screen);
        const Played p = play("wait 0.1", {"--system-memory", c.memory, "--screen", c.screen});
        const auto lines = p.with({"\"kind\":\"resolution\""});
        if (*c.expected == 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
        }
        EXPECT_TRUE(p.has({"\"kind\":\"framerate\",\"value\":60"}));
    }
}

TEST(StartUpTest, TheFrameRateReadoutShowsSixtyThenFiftySixAndAQuarter) {
    const Played p = play("wait 4.2");
    const auto readouts = p.with({"\"kind\":\"text\"", obj("fpsText")});
    ASSERT_GE(readouts.size(), 4u);
    EXPECT_NE(readouts[0].find(val("\"60\"")), std::string::npos);
    for (std::size_t i = 1; i < readouts.size(); ++i)
        EXPECT_NE(readouts[i].find(val("\"56.25\"")), std::string::npos) << readouts[i];
    EXPECT_TRUE(p.has({"\"kind\":\"framerate\",\"value\":300"}));
}

TEST(SettingsTest, OpeningSetsTheSlidersFromTheStoreAndSwapsTheBanners) {
    const Played p = play(
        "wait 3.1\nclick SettingsButton\nwait 1\nclick SettingsMenuBackButton\n"
        "wait 1",
        {"--pref", "MusicVolume=0.4", "--pref", "SFXVolume=0.2"});
    EXPECT_TRUE(p.has({"\"kind\":\"slider\"", obj("settingsMenu/musicSlider"), val("0.4")}));
    EXPECT_TRUE(p.has({"\"kind\":\"slider\"", obj("settingsMenu/SFXSlider"), val("0.2")}));
    const double opened = p.timeOf({"\"kind\":\"anim\"", obj("settingsMenu"), "Menu On"});
    EXPECT_DOUBLE_EQ(p.timeOf({"nimbo", "\"op\":\"bannerHide\""}), opened);
    EXPECT_NEAR(p.timeOf({"\"op\":\"bannerShow\"", "largeBanner"}) - opened, 0.7, 1.0 / 60);
    const double back = p.timeOf({"\"kind\":\"anim\"", obj("settingsMenu"), "Menu Off"});
    const auto hides = p.with({"\"op\":\"bannerHide\"", "largeBanner"});
    EXPECT_FALSE(hides.empty());
    EXPECT_GT(back, opened);
    // The click and engine start play at half the effects level, the music at a tenth.
    EXPECT_TRUE(p.has({"\"kind\":\"volume\"", obj("UISoundController/click"), val("0.1")}));
    EXPECT_TRUE(p.has({"\"kind\":\"volume\"", obj("BG Audio Source"), val("0.04")}));
}

TEST(SettingsTest, SlidersApplyAtOnceAndResetBringsBothBackToFull) {
    const Played p = play(
        "wait 3.1\nclick SettingsButton\nslide SFXSlider 0\nslide musicSlider 0\n"
        "frames 1\nclick SettingsMeunResetButton\nframes 1");
    EXPECT_TRUE(p.has({"\"kind\":\"volume\"", obj("UISoundController/engineStart"), val("0")}));
    EXPECT_TRUE(p.has({"\"kind\":\"volume\"", obj("BG Audio Source"), val("0")}));
    const double reset = p.timeOf({"\"kind\":\"slider\"", obj("settingsMenu/SFXSlider"), val("1")});
    ASSERT_GT(reset, 0);
    EXPECT_TRUE(p.has({"\"kind\":\"slider\"", obj("settingsMenu/musicSlider"), val("1")}));
    EXPECT_NE(p.prefs.find("\"MusicVolume\":1"), std::string::npos) << p.prefs;
    EXPECT_NE(p.prefs.find("\"SFXVolume\":1"), std::string::npos) << p.prefs;
}

TEST(ExitTest, TheExitPanelAsksAndYesClicksBeforeQuitting) {
    const Played p = play(
        "wait 3.1\nclick OpenExitMenu\nwait 1\nclick ExitMenuNoButton\nwait 1\n"
        "click OpenExitMenu\nclick ExitMenuYesButton\nwait 5");
    EXPECT_EQ(p.with({"\"kind\":\"anim\"", obj("exitMenu"), "Menu On"}).size(), 2u);
    EXPECT_TRUE(p.has({"\"kind\":\"anim\"", obj("exitMenu"), "Menu Off"}));
    const auto& last = p.lines.back();
    EXPECT_NE(last.find("\"kind\":\"quit\""), std::string::npos);
    EXPECT_NE(p.lines[p.lines.size() - 2].find(obj("UISoundController/click")), std::string::npos);
}

TEST(ConnectivityTest, OfflineBringsTheMenuUpAgainAfterItIsClosed) {
    const Played p = play(
        "wait 3.1\nnetwork offline\nframes 1\nclick ConnectivityMenuOkButton\n"
        "frames 1");
    EXPECT_EQ(p.with({"\"kind\":\"active\"", obj("connectivityMenu"), val("true")}).size(), 2u);
}

TEST(LevelSelectionTest, LocksMarksAndScrollFollowTheStore) {
    const struct {
        std::vector<std::string> prefs;
        int open;  // buttons 0..open interactable
        const char* scroll;
        int finished;  // a level with its mark shown, -1 for none
    } cases[] = {
        {{}, 0, "0", -1},
        {{"--pref", "UnlockLevel=14"}, 14, "1", -1},
        {{"--pref", "UnlockLevel=4", "--pref", "Level4Finished=1"}, 4, "0.2857", 4},
        // An altered store: clamped to the last level, no crash.
        {{"--pref", "UnlockLevel=99"}, 14, "1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        const Played p = play("wait 3.1\nclick SelectLevelButton\nframes 1", c.prefs);
        for (int i = 0; i < 15; ++i) {
            const std::string button = "levelsMenu/levelList/levelButton" + std::to_string(i);
            const bool open = i <= c.open;
            EXPECT_EQ(p.has({"\"kind\":\"interactable\"", obj(button), val("true")}), open) << i;
            EXPECT_EQ(p.has({"\"kind\":\"active\"",
                             obj(button + "/allLevelsLock" + std::to_string(i)), val("false")}),
                      open)
                << i;
            EXPECT_EQ(p.has({"\"kind\":\"active\"",
                             obj(button + "/successEffect" + std::to_string(i)), val("true")}),
                      i == c.finished)
                << i;
        }
        EXPECT_TRUE(p.has({"\"kind\":\"scroll\"", std::string("\"value\":") + c.scroll}));
    }
}

TEST(LevelSelectionTest, ChoosingTheThirdLevelStoresItAndLoadsTheDrivingSceneFourSecondsLater) {
    const Played p =
        play("wait 3.1\nclick SelectLevelButton\nclick LevelMenuNextButton 2\nwait 4.5",
             {"--pref", "UnlockLevel=2"});
    const double pressed = p.timeOf({"\"kind\":\"pref\",\"key\":\"SelectedLevel\",\"value\":2"});
    ASSERT_GT(pressed, 0);
    EXPECT_TRUE(p.has({"\"kind\":\"active\"", obj("loadingScreen"), val("true")}));
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", obj("loadingScreen/loadingText"), "LOADING..."}));
    EXPECT_TRUE(p.has({"\"kind\":\"sound\"", obj("UISoundController/engineStart"), "play"}));
    EXPECT_NEAR(p.timeOf({"\"kind\":\"scene\",\"index\":2"}) - pressed, 4.0, 1.0 / 60 + 1e-6);
}

TEST(LevelSelectionTest, TheDrivingSceneShowsTheChosenLevel) {
    const Played p =
        play("wait 3.1\nclick SelectLevelButton\nclick LevelMenuNextButton 2\nwait 4.3",
             {"--pref", "UnlockLevel=2"});
    const double pressed = p.timeOf({"\"kind\":\"pref\"", "\"key\":\"SelectedLevel\"", val("2")});
    ASSERT_GT(pressed, 0);
    const double shown = p.timeOf({"\"kind\":\"text\"", "levelText", val("\"LEVEL  3\"")});
    ASSERT_GT(shown, 0);
    // Four seconds of waits, then the scene loads at the end of a frame and starts on the next.
    EXPECT_NEAR(shown - pressed, 4.0, 2.5 / 60);
}

TEST(GarageTest, BrowsingShowsLocksBarsArrowsAndStoresOnlyUnlockedBuses) {
    const Played p = play(
        "wait 3.1\nclick GarageButton\nframes 1\nclick ChangeBus 1\nframes 1\n"
        "click ChangeBus 1\nframes 1");
    EXPECT_TRUE(
        p.has({"\"kind\":\"interactable\"", obj("garageMenu/previousBusButton"), val("false")}));
    EXPECT_TRUE(p.has({"\"kind\":\"fill\"", "axleSlider", val("0.57")}));
    EXPECT_TRUE(p.has({"\"kind\":\"fill\"", "brakeSlider", val("0.63")}));
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", "garageMenuAdCounters1", val("\"0/15\"")}));
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", "garageMenuAdCounters2", val("\"0/20\"")}));
    EXPECT_TRUE(p.has({"\"kind\":\"active\"", obj("garageMenu/bus2Lock"), val("true")}));
    EXPECT_TRUE(p.has({"\"kind\":\"active\"", obj("garageMenu/bus2Lock"), val("false")}));
    EXPECT_TRUE(p.has({"\"kind\":\"active\"", obj("garageMenu/busUpgradeButton"), val("false")}));
    EXPECT_TRUE(
        p.has({"\"kind\":\"interactable\"", obj("garageMenu/nextBusButton"), val("false")}));
    // Only the first bus was ever stored: the other two are locked.
    EXPECT_EQ(p.with({"\"key\":\"SelectedBus\""}).size(), 1u);
    EXPECT_NE(p.prefs.find("\"SelectedBus\":0"), std::string::npos);
}

TEST(GarageTest, AFullyUpgradedThirdBusFillsEveryBarAndHidesTheUpgrade) {
    const Played p =
        play("wait 3.1\nclick GarageButton\nframes 1",
             {"--pref", "SelectedBus=2", "--pref", "bus3lock=0", "--pref", "Bus3Upgraded=3"});
    for (const char* bar : {"axleSlider", "engineSlider", "brakeSlider"})
        EXPECT_TRUE(p.has({"\"kind\":\"fill\"", bar, val("1")})) << bar;
    const auto upgrade = p.with({"\"kind\":\"active\"", obj("garageMenu/busUpgradeButton")});
    ASSERT_FALSE(upgrade.empty());
    EXPECT_NE(upgrade.back().find(val("false")), std::string::npos);
    EXPECT_NE(p.prefs.find("\"SelectedBus\":2"), std::string::npos);
}

TEST(GarageTest, ABusPastTheListsOpensTheGarageOnTheLastBus) {
    const Played p = play("wait 3.1\nclick GarageButton\nframes 1", {"--pref", "SelectedBus=7"});
    EXPECT_TRUE(p.has({"\"kind\":\"active\"", obj("garage/turntable/buses2"), val("true")}));
}

TEST(GarageTest, ALevelStartedOnALockedBusDrivesTheLastUnlockedBus) {
    // Bus 2 is open, bus 3 locked: browsing on to bus 3 leaves bus 2 chosen.
    const Played p = play(
        "wait 3.1\nclick GarageButton\nclick ChangeBus 1\nclick ChangeBus 1\n"
        "click GarageMenuBackButton\nclick SelectLevelButton\n"
        "click LevelMenuNextButton 0\nwait 4.3",
        {"--pref", "bus2lock=0"});
    EXPECT_NE(p.prefs.find("\"SelectedBus\":1"), std::string::npos) << p.prefs;
    EXPECT_TRUE(p.has({"\"kind\":\"create\"", "\"template\":\"Bus1\""}));
    EXPECT_FALSE(p.has({"\"kind\":\"create\"", "\"template\":\"Bus2\""}));
}

TEST(StoreTest, AFreshStoreShowsEveryCounterAtZero) {
    const Played p = play("wait 3.1\nclick StoreButton\nframes 1");
    const char* expected[] = {"0/40", "0/10", "0/15", "0/20", "0/15"};
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(p.has({"\"kind\":\"text\"", "storeMenuAdCounters" + std::to_string(row),
                           std::string("\"") + expected[row] + "\""}))
            << row;
    EXPECT_FALSE(p.has({"UNLOCKED"}));
}

// A watched Nimbo rewarded video after pressing `handler` in the store.
std::string watch(const std::string& handler) {
    return "ad nimbo ready Rewarded_Android yes\nclick " + handler +
           "\nad nimbo result finished\n"
           "frames 2\n";
}

TEST(StoreTest, TheFortiethFullGameAdUnlocksEverything) {
    const Played p =
        play("wait 3.1\nclick StoreButton\n" + watch("UnlockFullGame"),
             {"--pref", "UnlockFullGameAdCounter=39", "--pref", "RemoveAdsAdCounter=3"});
    EXPECT_EQ(p.with({"\"kind\":\"text\"", val("\"UNLOCKED\"")}).size(), 5u);
    for (const char* pref : {"\"UnlockLevel\":14", "\"bus2lock\":0", "\"bus3lock\":0",
                             "\"adsRemoved\":1", "\"RemoveAdsAdCounter\":3", "\"RewardNumber\":1"})
        EXPECT_NE(p.prefs.find(pref), std::string::npos) << pref << " in " << p.prefs;
    EXPECT_TRUE(p.has({"\"op\":\"bannerHide\"", "largeBanner"}));
}

TEST(StoreTest, TheFifteenthRemoveAdsAdMarksOnlyItsRowWhileBusesAreLocked) {
    const Played p = play("wait 3.1\nclick StoreButton\n" + watch("RemoveAds"),
                          {"--pref", "RemoveAdsAdCounter=14"});
    const auto unlocked = p.with({"\"kind\":\"text\"", val("\"UNLOCKED\"")});
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_NE(unlocked[0].find("storeMenuTitleTexts4"), std::string::npos);
    EXPECT_NE(p.prefs.find("\"adsRemoved\":1"), std::string::npos);
}

TEST(StoreTest, TheLastSeparateUnlockAlsoMarksTheFullGame) {
    const Played p =
        play("wait 3.1\nclick StoreButton\n" + watch("UnlockAllLevels"),
             {"--pref", "UnlockAllLevelsAdCounter=9", "--pref", "bus2lock=0", "--pref",
              "bus3lock=0", "--pref", "adsRemoved=1", "--pref", "UnlockFullGameAdCounter=3"});
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", "storeMenuTitleTexts0", val("\"UNLOCKED\"")}));
    EXPECT_NE(p.prefs.find("\"UnlockFullGameAdCounter\":3"), std::string::npos);
}

TEST(StoreTest, BusTwoUnlockedWhileTheFirstBusIsShownKeepsTheFirstSelected) {
    const Played p = play("wait 3.1\nclick StoreButton\n" + watch("UnlockBus2"),
                          {"--pref", "UnlockBus2AdCounter=14"});
    EXPECT_NE(p.prefs.find("\"bus2lock\":0"), std::string::npos);
    EXPECT_NE(p.prefs.find("\"SelectedBus\":0"), std::string::npos);
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", "garageMenuAdCounters1", val("\"15/15\"")}));
}

TEST(StoreTest, UnlockingOneBusWhileTheGarageShowsTheOtherLockedOneSelectsNeither) {
    // The garage was left on the locked third bus; the second bus is unlocked from the store.
    const Played p = play(
        "wait 3.1\nclick GarageButton\nclick ChangeBus 1\nclick ChangeBus 1\n"
        "click GarageMenuBackButton\nclick StoreButton\n" +
            watch("UnlockBus2"),
        {"--pref", "UnlockBus2AdCounter=14"});
    EXPECT_NE(p.prefs.find("\"bus2lock\":0"), std::string::npos);
    EXPECT_NE(p.prefs.find("\"SelectedBus\":0"), std::string::npos) << p.prefs;
}

TEST(StoreTest, UpgradingTheThirdBusToTheTopHidesTheUpgradeAndKeepsTheCounterText) {
    const Played p =
        play("wait 3.1\nclick GarageButton\nframes 1\n" + watch("UpgradeBus"),
             {"--pref", "SelectedBus=2", "--pref", "bus3lock=0", "--pref", "Bus3Upgraded=2"});
    EXPECT_NE(p.prefs.find("\"Bus3Upgraded\":3"), std::string::npos);
    const auto counters = p.with({"\"kind\":\"text\"", "garageMenuAdCounters0"});
    ASSERT_FALSE(counters.empty());
    EXPECT_NE(counters.back().find("\"2/3\""), std::string::npos);
    EXPECT_TRUE(p.has({"\"kind\":\"fill\"", "engineSlider", val("1")}));
    const auto upgrade = p.with({"\"kind\":\"active\"", obj("garageMenu/busUpgradeButton")});
    EXPECT_NE(upgrade.back().find(val("false")), std::string::npos);
}

TEST(StoreTest, OfflinePressesShowTheConnectivityMenuAndRequestNothing) {
    const Played p = play(
        "wait 3.1\nnetwork offline\nclick StoreButton\nclick UnlockBus3\n"
        "click RemoveAds\nframes 1");
    EXPECT_TRUE(p.has({"\"kind\":\"active\"", obj("connectivityMenu"), val("true")}));
    EXPECT_FALSE(p.has({"\"key\":\"RewardNumber\""}));
    EXPECT_FALSE(p.has({"\"op\":\"rewardedShow\""}));
    EXPECT_FALSE(p.has({"\"op\":\"show\",\"placement\":\"Rewarded_Android\""}));
}

TEST(WholeGameTest, AFreshProfilePlaysTheFirstLevelThroughToTheWinMenuAndHome) {
    const Played p = play(
        "wait 3.1\n"                                        // splash -> menu
        "click GarageButton\nclick GarageMenuBackButton\n"  // a look at the buses
        "click SelectLevelButton\nclick LevelMenuNextButton 0\n"
        "wait 4.3\n"                                                 // -> level 1
        "wait 11.5\n"                                                // the story lines
        "teleport finish\nwait 9.5\n"                                // the finish and its cinematic
        "click NextLevelButton\nwait 4.3\n"                          // -> level 2
        "wait 3.5\nclick PauseButton\nclick HomeButton\nwait 4.3");  // -> menu
    std::vector<std::string> order;
    for (const auto& line : p.with({"\"kind\":\"scene\""}))
        order.push_back(line.substr(line.find("\"index\":") + 8, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "2", "1"}));
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", "levelText", val("\"LEVEL  1\"")}));
    EXPECT_TRUE(p.has({"\"kind\":\"anim\"", obj("Canvas/winMenu"), "\"Menu On\""}));
    EXPECT_TRUE(p.has({"\"kind\":\"text\"", "levelText", val("\"LEVEL  2\"")}));
    for (const char* pref :
         {"\"Level0Finished\":1", "\"UnlockLevel\":1", "\"SelectedLevel\":1", "\"SelectedBus\":0"})
        EXPECT_NE(p.prefs.find(pref), std::string::npos) << pref << " in " << p.prefs;
    EXPECT_EQ(p.prefs.find("Level1Finished"), std::string::npos);
}

}  // namespace
}  // namespace owl
