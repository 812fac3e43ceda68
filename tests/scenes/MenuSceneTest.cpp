// The splash and menu scenes played headless from a script, checked through the trace.
#include <gtest/gtest.h>

#include "support/AlteredStore.h"
#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::Json;

// A script played from the splash scene (after `wait 3.1` the menu is open), the ad networks
// scripted, and the store as it was left.
class Played : public test::OwlrouteRun {
  public:
    // The newline before quit ends the script's last command, so callers may leave it off. Base
    // classes are built before members, so prefs() is read once, after the OwlrouteRun constructor
    // has returned.
    explicit Played(const std::string& script, std::vector<std::string> args = {},
                    const ProfileSetUp& setUpProfile = {})
        : OwlrouteRun(script + "\nquit\n", scriptedAds(std::move(args)), 0, setUpProfile),
          stored_(prefs()) {}
    // A stored value; null when the key was never stored.
    [[nodiscard]] Json stored(const std::string& key) const { return stored_.value(key, Json()); }
    [[nodiscard]] test::TraceQuery of(const std::string& kind) const { return trace.of(kind); }
    // Entries of `kind` about one object.
    [[nodiscard]] test::TraceQuery on(const std::string& kind, const std::string& object) const {
        return trace.of(kind).where("object", object);
    }
    // True when the object had this value at some moment of the run, not necessarily at its end.
    // Two calls with opposite values can therefore both hold; a check on the final state has to
    // take last() of the query instead.
    [[nodiscard]] bool has(const std::string& kind, const std::string& object,
                           const Json& value) const {
        return !on(kind, object).where("value", value).empty();
    }

  private:
    static std::vector<std::string> scriptedAds(std::vector<std::string> args) {
        // The ad option goes in front, so the arguments a test gives keep their order behind it.
        args.insert(args.begin(), {"--ads", "scripted"});
        return args;
    }
    Json stored_;
};

TEST(StartUpTest, TheSplashOpensTheMenuAfterThreeSecondsWithOneMusicObjectThroughout) {
    const Played p(
        "wait 3.1\nclick SelectLevelButton\nclick LevelMenuNextButton 0\nwait 4.2\n"
        "wait 12\nclick PauseButton\nclick HomeButton\nwait 4.5");
    // Splash, menu, driving scene and menu again. The later checks on the music count on all four
    // having loaded.
    ASSERT_EQ(p.of("scene").count(), 4u);
    // The scene can only change on a frame, so the time may be off by one frame at 60 a second,
    // plus a little for rounding.
    EXPECT_NEAR(p.of("scene").where("index", 1).firstTime(), 3.0, 1.0 / 60 + 1e-6);
    // The music started once and was never stopped; the later scenes' copies removed themselves.
    EXPECT_EQ(p.on("sound", "BG Audio Source").count(), 1u);
    // Menu, driving scene, menu again: each brought a copy that removed itself.
    EXPECT_EQ(p.on("destroy", "BG Audio Source").count(), 3u);
    EXPECT_TRUE(p.of("resolution").empty());  // 4096 MB by default
}

TEST(StartUpTest, TheSplashPlaysTheMusicAtTheMenusLevelOfTheStoredVolume) {
    // The music is heard at a tenth of the stored volume: 0.5 gives 0.05, and 0 stays silent.
    for (const auto& [stored, heard] :
         {std::pair{"", 0.1}, std::pair{"0", 0.0}, std::pair{"0.5", 0.05}}) {
        SCOPED_TRACE(stored);
        std::vector<std::string> args;
        if (*stored) args = {"--pref", std::string("MusicVolume=") + stored};
        const Played p("wait 3.1", args);
        const auto plays = p.on("sound", "BG Audio Source").where("op", "play");
        ASSERT_EQ(plays.count(), 1u);
        // The music has to start at time zero, at its final level, and not after a first frame at
        // another one.
        EXPECT_EQ(plays.firstTime(), 0.0);
        EXPECT_TRUE(test::sameValue(plays.first()["volume"], heard)) << plays.first();
        // Not one frame louder: every level the music had on the splash and in the menu.
        for (const auto& line : p.on("volume", "BG Audio Source"))
            EXPECT_TRUE(test::sameValue(line["value"], heard)) << line;
    }
}

TEST(StartUpTest, TheResolutionRuleFollowsTheDeviceMemory) {
    // The rows come in pairs around the limits: 1024 MB still halves the screen and 1025 takes 0.7
    // of it, 2048 still takes 0.7 and 2049 leaves it alone. On the 720 wide screen 0.7 would be
    // exactly 504, but 503 is expected, so a calculation that rounds to the nearest pixel fails
    // that row.
    const struct {
        const char* memory;
        const char* screen;
        int width, height;  // 0: the native resolution stays
    } cases[] = {
        {"1024", "1080x1920", 540, 960},  {"1025", "1080x1920", 756, 1344},
        {"2048", "1080x1920", 756, 1344}, {"2049", "1080x1920", 0, 0},
        {"1500", "720x1280", 503, 896},   {"512", "720x1280", 360, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.memory) + " MB, " + c.screen);
        const Played p("wait 0.1", {"--system-memory", c.memory, "--screen", c.screen});
        const auto lines = p.of("resolution");
        // At the native resolution no line may be traced at all, not even one that repeats the
        // screen's own size.
        if (c.width == 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.count(), 1u);
            EXPECT_EQ(lines.first()["width"], c.width) << lines.first();
            EXPECT_EQ(lines.first()["height"], c.height) << lines.first();
        }
        // A frame rate of 60 is asked for whatever the memory, so this check stands outside the
        // branch.
        EXPECT_FALSE(p.of("framerate").where("value", 60).empty());
    }
}

TEST(StartUpTest, TheFrameRateReadoutShowsSixtyThenFiftySixAndAQuarter) {
    const Played p("wait 4.2");
    const auto readouts = p.on("text", "fpsText");
    // Four readouts at least, so that the loop below has three or more to compare and cannot pass
    // on an empty list.
    ASSERT_GE(readouts.count(), 4u);
    EXPECT_EQ(readouts[0]["value"], "60");
    for (std::size_t i = 1; i < readouts.count(); ++i)
        EXPECT_EQ(readouts[i]["value"], "56.25") << readouts[i];
    EXPECT_FALSE(p.of("framerate").where("value", 300).empty());
}

TEST(SettingsTest, OpeningSetsTheSlidersFromTheStoreAndSwapsTheBanners) {
    const Played p(
        "wait 3.1\nclick SettingsButton\nwait 1\nclick SettingsMenuBackButton\n"
        "wait 1",
        {"--pref", "MusicVolume=0.4", "--pref", "SFXVolume=0.2"});
    EXPECT_TRUE(p.has("slider", "settingsMenu/musicSlider", 0.4));
    EXPECT_TRUE(p.has("slider", "settingsMenu/SFXSlider", 0.2));
    const auto menu = p.on("anim", "settingsMenu");
    // The moment the panel opens is the zero point for both banner checks.
    const double opened = menu.where("state", "Menu On").firstTime();
    const auto sdk = p.of("sdk");
    // The small banner goes at the very time the panel opens; the large one follows 0.7 seconds
    // later, give or take a frame.
    EXPECT_DOUBLE_EQ(sdk.where("network", "nimbo").where("op", "bannerHide").firstTime(), opened);
    const auto largeBanner = sdk.where("adKind", "largeBanner");
    EXPECT_NEAR(largeBanner.where("op", "bannerShow").firstTime() - opened, 0.7, 1.0 / 60);
    const double back = menu.where("state", "Menu Off").firstTime();
    EXPECT_FALSE(largeBanner.where("op", "bannerHide").empty());
    EXPECT_GT(back, opened);
    // The click and engine start play at half the effects level, the music at a tenth.
    EXPECT_TRUE(p.has("volume", "UISoundController/click", 0.1));
    EXPECT_TRUE(p.has("volume", "BG Audio Source", 0.04));
}

TEST(SettingsTest, SlidersApplyAtOnceAndResetBringsBothBackToFull) {
    // Both sliders are pulled to 0 before the reset, so that going back to full is a real change.
    const Played p(
        "wait 3.1\nclick SettingsButton\nslide SFXSlider 0\nslide musicSlider 0\n"
        "frames 1\nclick SettingsMeunResetButton\nframes 1");
    EXPECT_TRUE(p.has("volume", "UISoundController/engineStart", 0));
    EXPECT_TRUE(p.has("volume", "BG Audio Source", 0));
    const double reset = p.on("slider", "settingsMenu/SFXSlider").where("value", 1).firstTime();
    ASSERT_GT(reset, 0);
    EXPECT_TRUE(p.has("slider", "settingsMenu/musicSlider", 1));
    // The slides to 0 came first, so a 1 left in the store shows that the reset's value was
    // written last.
    EXPECT_EQ(p.stored("MusicVolume"), 1);
    EXPECT_EQ(p.stored("SFXVolume"), 1);
}

TEST(ExitTest, TheExitPanelAsksAndYesClicksBeforeQuitting) {
    const Played p(
        "wait 3.1\nclick OpenExitMenu\nwait 1\nclick ExitMenuNoButton\nwait 1\n"
        "click OpenExitMenu\nclick ExitMenuYesButton\nwait 5");
    const auto panel = p.on("anim", "exitMenu");
    // The panel opens twice because the first visit ends with No, which also accounts for the Menu
    // Off entry.
    EXPECT_EQ(panel.where("state", "Menu On").count(), 2u);
    EXPECT_FALSE(panel.where("state", "Menu Off").empty());
    const auto& lines = p.trace.entries();
    // The size is unsigned, so with fewer than two entries the index size() - 2 below would wrap
    // around to a huge number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back()["kind"], "quit");
    // The click sound has to be the entry right before quit, with nothing else traced between
    // them.
    EXPECT_EQ(lines[lines.size() - 2].value("object", ""), "UISoundController/click");
}

TEST(ConnectivityTest, OfflineBringsTheMenuUpAgainAfterItIsClosed) {
    const Played p(
        "wait 3.1\nnetwork offline\nframes 1\nclick ConnectivityMenuOkButton\n"
        "frames 1");
    // The first showing comes from losing the network, the second after OK is pressed, as the
    // network is still offline then.
    EXPECT_EQ(p.on("active", "connectivityMenu").where("value", true).count(), 2u);
}

TEST(LevelSelectionTest, LocksMarksAndScrollFollowTheStore) {
    const struct {
        std::vector<std::string> prefs;
        int open;  // buttons 0..open interactable
        // The open level over the last index, 14: level 4 gives 4 / 14 = 0.2857, level 0 gives 0
        // and level 14 gives 1.
        double scroll;
        int finished;  // a level with its mark shown, -1 for none
        std::vector<std::pair<std::string, PrefValue>> altered = {};  // written into the store
    } cases[] = {
        {{}, 0, 0, -1},
        {{"--pref", "UnlockLevel=14"}, 14, 1, -1},
        {{"--pref", "UnlockLevel=4", "--pref", "Level4Finished=1"}, 4, 0.2857, 4},
        // An altered store: clamped to the last level, no crash.
        {{}, 14, 1, -1, {{"UnlockLevel", 99}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        const Played p("wait 3.1\nclick SelectLevelButton\nframes 1", c.prefs,
                       test::alteredStore(c.altered));
        // Each value is compared with the expected bool instead of being only expected true, so a
        // locked level fails if its button was ever made interactable or its lock ever hidden. A
        // finished value of -1 equals no index, so those rows expect no mark on any button.
        for (int i = 0; i < 15; ++i) {
            const std::string button = "levelsMenu/levelList/levelButton" + std::to_string(i);
            const bool open = i <= c.open;
            EXPECT_EQ(p.has("interactable", button, true), open) << i;
            EXPECT_EQ(p.has("active", button + "/allLevelsLock" + std::to_string(i), false), open)
                << i;
            EXPECT_EQ(p.has("active", button + "/successEffect" + std::to_string(i), true),
                      i == c.finished)
                << i;
        }
        EXPECT_FALSE(p.of("scroll").where("value", c.scroll).empty());
    }
}

TEST(LevelSelectionTest, ChoosingTheThirdLevelStoresItAndLoadsTheDrivingSceneFourSecondsLater) {
    // Levels count from 0, so button 2 is the third level, and UnlockLevel=2 is what opens it.
    const Played p("wait 3.1\nclick SelectLevelButton\nclick LevelMenuNextButton 2\nwait 4.5",
                   {"--pref", "UnlockLevel=2"});
    // Storing the choice stands for the moment of the press; the four seconds are measured from
    // here.
    const double pressed = p.of("pref").where("key", "SelectedLevel").where("value", 2).firstTime();
    ASSERT_GT(pressed, 0);
    EXPECT_TRUE(p.has("active", "loadingScreen", true));
    EXPECT_TRUE(p.has("text", "loadingScreen/loadingText", "LOADING..."));
    EXPECT_FALSE(p.on("sound", "UISoundController/engineStart").where("op", "play").empty());
    EXPECT_NEAR(p.of("scene").where("index", 2).firstTime() - pressed, 4.0, 1.0 / 60 + 1e-6);
}

TEST(LevelSelectionTest, TheDrivingSceneShowsTheChosenLevel) {
    const Played p("wait 3.1\nclick SelectLevelButton\nclick LevelMenuNextButton 2\nwait 4.3",
                   {"--pref", "UnlockLevel=2"});
    const double pressed = p.of("pref").where("key", "SelectedLevel").where("value", 2).firstTime();
    ASSERT_GT(pressed, 0);
    // The text shows the index plus one, so the stored 2 reads as level 3.
    const double shown =
        p.on("text", "Canvas/topUI/levelText").where("value", "LEVEL  3").firstTime();
    ASSERT_GT(shown, 0);
    // Four seconds of waits, then the scene loads at the end of a frame and starts on the next.
    EXPECT_NEAR(shown - pressed, 4.0, 2.5 / 60);
}

TEST(GarageTest, BrowsingShowsLocksBarsArrowsAndStoresOnlyUnlockedBuses) {
    // The walk goes from the first bus to the third: ChangeBus 1 steps forward, as ChangeBus 0
    // steps back. The checks below gather what was traced along the whole way, so they don't
    // describe one single view.
    const Played p(
        "wait 3.1\nclick GarageButton\nframes 1\nclick ChangeBus 1\nframes 1\n"
        "click ChangeBus 1\nframes 1");
    // The arrow back is off at the first bus, and the arrow forward is off at the last one,
    // checked further down.
    EXPECT_TRUE(p.has("interactable", "garageMenu/previousBusButton", false));
    EXPECT_TRUE(p.has("fill", "garageMenu/axleSliderFrame/axleSlider", 0.57));
    EXPECT_TRUE(p.has("fill", "garageMenu/brakeSliderFrame/brakeSlider", 0.63));
    EXPECT_TRUE(p.has("text", "garageMenu/bus2UnlockButton/garageMenuAdCounters1", "0/15"));
    EXPECT_TRUE(p.has("text", "garageMenu/bus3UnlockButton/garageMenuAdCounters2", "0/20"));
    // The second bus's lock is seen both shown and hidden, because the walk passes over that bus
    // and on to the third.
    EXPECT_TRUE(p.has("active", "garageMenu/bus2Lock", true));
    EXPECT_TRUE(p.has("active", "garageMenu/bus2Lock", false));
    EXPECT_TRUE(p.has("active", "garageMenu/busUpgradeButton", false));
    EXPECT_TRUE(p.has("interactable", "garageMenu/nextBusButton", false));
    // Only the first bus was ever stored: the other two are locked.
    EXPECT_EQ(p.of("pref").where("key", "SelectedBus").count(), 1u);
    EXPECT_EQ(p.stored("SelectedBus"), 0);
}

TEST(GarageTest, AFullyUpgradedThirdBusFillsEveryBarAndHidesTheUpgrade) {
    // SelectedBus counts from 0 while the other keys count from 1, so 2 and bus3lock mean the same
    // bus. A lock of 0 is open, and 3 is the top upgrade level.
    const Played p("wait 3.1\nclick GarageButton\nframes 1",
                   {"--pref", "SelectedBus=2", "--pref", "bus3lock=0", "--pref", "Bus3Upgraded=3"});
    for (const char* bar : {"axleSlider", "engineSlider", "brakeSlider"})
        EXPECT_TRUE(p.has("fill", std::string("garageMenu/") + bar + "Frame/" + bar, 1)) << bar;
    const auto upgrade = p.on("active", "garageMenu/busUpgradeButton");
    ASSERT_FALSE(upgrade.empty());
    // The last entry decides, since the button may have been shown before it was hidden.
    EXPECT_EQ(upgrade.last()["value"], false);
    EXPECT_EQ(p.stored("SelectedBus"), 2);
}

TEST(GarageTest, TheUpgradeCounterReadsEachShownBussOwnLevel) {
    const Played p(
        "wait 3.1\nclick GarageButton\nclick ChangeBus 1\nclick ChangeBus 1\n"
        "click ChangeBus 0\nclick ChangeBus 0\nframes 1",
        {"--pref", "Bus1Upgraded=2", "--pref", "bus2lock=0", "--pref", "bus3lock=0", "--pref",
         "Bus3Upgraded=1"});
    // One text for opening the garage and one for each of the four clicks: bus 1 has 2 upgrades,
    // bus 2 has none stored and reads 0, bus 3 has 1, then the way back. The exact list also fails
    // on a text written twice for one bus.
    EXPECT_EQ(p.on("text", "garageMenu/busUpgradeButton/garageMenuAdCounters0").values("value"),
              (std::vector<Json>{"2/3", "0/3", "1/3", "0/3", "2/3"}));
}

TEST(GarageTest, ABusPastTheListsOpensTheGarageOnTheLastBus) {
    // Index 7 lies past the three buses, and the last one, index 2, is shown in its place.
    const Played p("wait 3.1\nclick GarageButton\nframes 1", {},
                   test::alteredStore({{"SelectedBus", 7}}));
    EXPECT_TRUE(p.has("active", "garage/turntable/buses2", true));
}

TEST(GarageTest, ALevelStartedOnALockedBusDrivesTheLastUnlockedBus) {
    // Bus 2 is open, bus 3 locked: browsing on to bus 3 leaves bus 2 chosen.
    const Played p(
        "wait 3.1\nclick GarageButton\nclick ChangeBus 1\nclick ChangeBus 1\n"
        "click GarageMenuBackButton\nclick SelectLevelButton\n"
        "click LevelMenuNextButton 0\nwait 4.3",
        {"--pref", "bus2lock=0"});
    // Indexes count from 0, so 1 is the second bus, and the template Bus1 below is that same bus.
    // Bus2 is the locked third one, which must not be created.
    EXPECT_EQ(p.stored("SelectedBus"), 1);
    EXPECT_FALSE(p.of("create").where("template", "Bus1").empty());
    EXPECT_TRUE(p.of("create").where("template", "Bus2").empty());
}

// The store's rows, top to bottom: full game, all levels, bus 2, bus 3, no ads.
std::string storeRow(int row, const std::string& part) {
    // The row number stands in the path twice, on the row and on the part: row 4 with
    // storeMenuTitleTexts gives storeMenu/storeRow4/storeMenuTitleTexts4.
    const std::string n = std::to_string(row);
    return "storeMenu/storeRow" + n + "/" + part + n;
}

TEST(StoreTest, AFreshStoreShowsEveryCounterAtZero) {
    const Played p("wait 3.1\nclick StoreButton\nframes 1");
    // In the order of the rows, so the index is the row number that storeRow takes.
    const char* expected[] = {"0/40", "0/10", "0/15", "0/20", "0/15"};
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(p.has("text", storeRow(row, "storeMenuAdCounters"), expected[row])) << row;
    EXPECT_TRUE(p.trace.all().where("value", "UNLOCKED").empty());
}

// A watched Nimbo rewarded video after pressing `handler` in the store.
std::string watch(const std::string& handler) {
    // The order matters: the ad is made ready before the press that asks for it, and its result
    // comes after the press. The text ends in a newline so that more script can follow it.
    return "ad nimbo ready Rewarded_Android yes\nclick " + handler +
           "\nad nimbo result finished\n"
           "frames 2\n";
}

TEST(StoreTest, TheFortiethFullGameAdUnlocksEverything) {
    // The counter starts at 39, so the one ad watched here makes 40.
    const Played p("wait 3.1\nclick StoreButton\n" + watch("UnlockFullGame"),
                   {"--pref", "UnlockFullGameAdCounter=39", "--pref", "RemoveAdsAdCounter=3"});
    EXPECT_EQ(p.of("text").where("value", "UNLOCKED").count(), 5u);
    // The full unlock writes the separate unlocks' own keys, with 14 as the last level's index. It
    // does not fill their counters: RemoveAdsAdCounter stays at the 3 it started with, although
    // adsRemoved becomes 1.
    for (const auto& [key, value] :
         {std::pair{"UnlockLevel", 14}, std::pair{"bus2lock", 0}, std::pair{"bus3lock", 0},
          std::pair{"adsRemoved", 1}, std::pair{"RemoveAdsAdCounter", 3},
          std::pair{"RewardNumber", 1}})
        EXPECT_EQ(p.stored(key), value) << key;
    EXPECT_FALSE(p.of("sdk").where("op", "bannerHide").where("adKind", "largeBanner").empty());
}

TEST(StoreTest, TheFifteenthRemoveAdsAdMarksOnlyItsRowWhileBusesAreLocked) {
    // From 14 the ad makes 15, enough for this row. The full game's row must stay unmarked, as the
    // levels and both buses are still locked.
    const Played p("wait 3.1\nclick StoreButton\n" + watch("RemoveAds"),
                   {"--pref", "RemoveAdsAdCounter=14"});
    const auto unlocked = p.of("text").where("value", "UNLOCKED");
    ASSERT_EQ(unlocked.count(), 1u);
    EXPECT_EQ(unlocked.first()["object"], storeRow(4, "storeMenuTitleTexts"));
    EXPECT_EQ(p.stored("adsRemoved"), 1);
}

TEST(StoreTest, TheLastSeparateUnlockAlsoMarksTheFullGame) {
    // Both buses and the ad removal are unlocked beforehand, so the tenth ad for the levels, 9 +
    // 1, completes the set.
    const Played p("wait 3.1\nclick StoreButton\n" + watch("UnlockAllLevels"),
                   {"--pref", "UnlockAllLevelsAdCounter=9", "--pref", "bus2lock=0", "--pref",
                    "bus3lock=0", "--pref", "adsRemoved=1", "--pref", "UnlockFullGameAdCounter=3"});
    EXPECT_TRUE(p.has("text", storeRow(0, "storeMenuTitleTexts"), "UNLOCKED"));
    // The full game is marked because its parts are all unlocked, so its own counter keeps its 3.
    EXPECT_EQ(p.stored("UnlockFullGameAdCounter"), 3);
}

TEST(StoreTest, BusTwoUnlockedWhileTheFirstBusIsShownKeepsTheFirstSelected) {
    const Played p("wait 3.1\nclick StoreButton\n" + watch("UnlockBus2"),
                   {"--pref", "UnlockBus2AdCounter=14"});
    EXPECT_EQ(p.stored("bus2lock"), 0);
    EXPECT_EQ(p.stored("SelectedBus"), 0);
    // The unlock was made in the store, yet the garage's counter for the same bus has to follow it
    // to 14 + 1 = 15.
    EXPECT_TRUE(p.has("text", "garageMenu/bus2UnlockButton/garageMenuAdCounters1", "15/15"));
}

TEST(StoreTest, UnlockingOneBusWhileTheGarageShowsTheOtherLockedOneSelectsNeither) {
    // The garage was left on the locked third bus; the second bus is unlocked from the store.
    const Played p(
        "wait 3.1\nclick GarageButton\nclick ChangeBus 1\nclick ChangeBus 1\n"
        "click GarageMenuBackButton\nclick StoreButton\n" +
            watch("UnlockBus2"),
        {"--pref", "UnlockBus2AdCounter=14"});
    EXPECT_EQ(p.stored("bus2lock"), 0);
    // Browsing to locked buses stored nothing, so the choice is still the first bus, and the
    // unlock must not change it to the second.
    EXPECT_EQ(p.stored("SelectedBus"), 0);
}

TEST(StoreTest, UpgradingTheThirdBusToTheTopHidesTheUpgradeAndKeepsTheCounterText) {
    const Played p("wait 3.1\nclick GarageButton\nframes 1\n" + watch("UpgradeBus"),
                   {"--pref", "SelectedBus=2", "--pref", "bus3lock=0", "--pref", "Bus3Upgraded=2"});
    EXPECT_EQ(p.stored("Bus3Upgraded"), 3);
    const auto counters = p.on("text", "garageMenu/busUpgradeButton/garageMenuAdCounters0");
    ASSERT_FALSE(counters.empty());
    // The stored level is 3 by now, but the text keeps the 2/3 it had before the ad; the button
    // that carries it is hidden below.
    EXPECT_EQ(counters.last()["value"], "2/3");
    EXPECT_TRUE(p.has("fill", "garageMenu/engineSliderFrame/engineSlider", 1));
    const auto upgrade = p.on("active", "garageMenu/busUpgradeButton");
    ASSERT_FALSE(upgrade.empty());
    EXPECT_EQ(upgrade.last()["value"], false);
}

TEST(StoreTest, OfflinePressesShowTheConnectivityMenuAndRequestNothing) {
    const Played p(
        "wait 3.1\nnetwork offline\nclick StoreButton\nclick UnlockBus3\n"
        "click RemoveAds\nframes 1");
    EXPECT_TRUE(p.has("active", "connectivityMenu", true));
    // A press without a network must stop before the reward is noted down, or a later ad could be
    // credited to it.
    EXPECT_TRUE(p.of("pref").where("key", "RewardNumber").empty());
    // Two checks because a rewarded video can appear in the trace under two operations,
    // rewardedShow or show with the rewarded placement.
    EXPECT_TRUE(p.of("sdk").where("op", "rewardedShow").empty());
    EXPECT_TRUE(p.of("sdk").where("op", "show").where("placement", "Rewarded_Android").empty());
}

TEST(WholeGameTest, AFreshProfilePlaysTheFirstLevelThroughToTheWinMenuAndHome) {
    const Played p(
        "wait 3.1\n"                                        // splash -> menu
        "click GarageButton\nclick GarageMenuBackButton\n"  // a look at the buses
        "click SelectLevelButton\nclick LevelMenuNextButton 0\n"
        "wait 4.3\n"                                                 // -> level 1
        "wait 11.5\n"                                                // the story lines
        "teleport finish\nwait 9.5\n"                                // the finish and its cinematic
        "click NextLevelButton\nwait 4.3\n"                          // -> level 2
        "wait 3.5\nclick PauseButton\nclick HomeButton\nwait 4.3");  // -> menu
    // The second 2 is the driving scene loaded again for the next level, and the last 1 is the
    // menu reached through Home.
    EXPECT_EQ(p.of("scene").values("index"), (std::vector<Json>{0, 1, 2, 2, 1}));
    EXPECT_TRUE(p.has("text", "Canvas/topUI/levelText", "LEVEL  1"));
    EXPECT_FALSE(p.on("anim", "Canvas/winMenu").where("state", "Menu On").empty());
    EXPECT_TRUE(p.has("text", "Canvas/topUI/levelText", "LEVEL  2"));
    // Finishing level 0 opens level 1, and the Next button selects it, so both keys end at 1. The
    // look at the garage leaves the first bus, 0, chosen.
    for (const auto& [key, value] : {std::pair{"Level0Finished", 1}, std::pair{"UnlockLevel", 1},
                                     std::pair{"SelectedLevel", 1}, std::pair{"SelectedBus", 0}})
        EXPECT_EQ(p.stored(key), value) << key;
    // The second level was left through the pause menu, so its key must never have been written,
    // which stored() reports as null.
    EXPECT_TRUE(p.stored("Level1Finished").is_null());
}

}  // namespace
}  // namespace owl
