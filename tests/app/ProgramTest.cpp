// owlroute's command line, scripts and the preference dump, end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunOwlroute.h"
#include "support/TempDir.h"

namespace owl {
namespace {

using test::runOwlroute;
using test::TempDir;

std::string writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProgramTest, APrefGivenOnTheCommandLineIsStoredTracedAndPrinted) {
    TempDir dir;
    const auto profile = (dir / "profile").string();
    const auto script = writeFile(dir / "s.txt", "# nothing but leave\nquit\n");
    const auto trace = (dir / "t.jsonl").string();
    auto run = runOwlroute({"--headless", "--profile", profile, "--pref", "UnlockLevel=5",
                            "--script", script, "--trace", trace});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(readFile(trace).find("\"kind\":\"pref\",\"key\":\"UnlockLevel\",\"value\":5"),
              std::string::npos);
    auto dump = runOwlroute({"--profile", profile, "--print-prefs"});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, "{\"UnlockLevel\":5}\n");
}

TEST(ProgramTest, PrintPrefsSortsKeysAndKeepsFloatsFloats) {
    TempDir dir;
    const auto profile = (dir / "p").string();
    auto run = runOwlroute({"--headless", "--profile", profile, "--pref", "SFXVolume=0.5", "--pref",
                            "Level0Finished=1", "--pref", "MusicVolume=1", "--max-seconds", "0.1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(runOwlroute({"--profile", profile, "--print-prefs"}).out,
              "{\"Level0Finished\":1,\"MusicVolume\":1,\"SFXVolume\":0.5}\n");
}

TEST(ProgramTest, BadInputIsRefusedWithExitTwoBeforeTheStoreIsTouched) {
    TempDir dir;
    const auto profile = (dir / "p").string();
    const auto badScript = writeFile(dir / "bad.txt", "wait 1\nfly to the moon\nad nimbo go\n");
    const auto badAds = writeFile(dir / "ads.json", "{\"Ad_Ids\": {}}");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--pref", "NoSuchKey=1"}, "unknown key \"NoSuchKey\""},
        {{"--pref", "UnlockLevel=high"}, "whole number"},
        {{"--pref", "SFXVolume=loud"}, "number"},
        {{"--pref", "UnlockLevel"}, "KEY=VALUE"},
        {{"--network", "sometimes"}, "--network"},
        {{"--screen", "wide"}, "--screen"},
        {{"--script", (dir / "missing.txt").string()}, "missing.txt"},
        {{"--script", badScript}, "line 2: unknown command \"fly\""},
        {{"--script", writeFile(dir / "up.txt", "screenshot ../menu\n")},
         "line 1: screenshot: NAME"},
        {{"--script", writeFile(dir / "two.txt", "screenshot a b\n")}, "screenshot NAME"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads-config", badAds}, "ads.json: field \"Ad_Ids.admobAppId\" is missing"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--profile", profile, "--pref",
                                      "UnlockLevel=3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = runOwlroute(args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(profile)) << c.message;
    }
}

TEST(ProgramTest, ACommandThatCannotBeCarriedOutIsAnErrorLineAndTheRunGoesOn) {
    TempDir dir;
    const auto trace = (dir / "t.jsonl").string();
    const auto script = writeFile(dir / "s.txt",
                                  "click NoSuchHandler\n"
                                  "slide noSlider 0.5\n"
                                  "screenshot menu\n"
                                  "wait 3.1\n"
                                  "click OpenExitMenu\n"
                                  "click ExitMenuYesButton\n"
                                  "wait 100\n");
    auto run = runOwlroute(
        {"--headless", "--profile", (dir / "p").string(), "--script", script, "--trace", trace});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = readFile(trace);
    EXPECT_NE(text.find("\"kind\":\"error\",\"text\":\"click NoSuchHandler: no active button"),
              std::string::npos);
    EXPECT_NE(text.find("\"kind\":\"error\",\"text\":\"slide noSlider"), std::string::npos);
    EXPECT_NE(text.find("\"kind\":\"error\",\"text\":\"screenshot menu: there is no window"),
              std::string::npos);
    EXPECT_NE(text.find("\"kind\":\"scene\",\"index\":1"), std::string::npos);
    EXPECT_NE(text.find("\"kind\":\"quit\""), std::string::npos);
    // The quit ended the run long before the 100 s wait.
    EXPECT_EQ(text.find("\"t\":5"), std::string::npos);
}

TEST(ProgramTest, HelpListsTheOptions) {
    auto run = runOwlroute({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--profile", "--pref", "--script", "--trace",
                               "--print-prefs", "--max-seconds", "--seed"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace owl
