// The driving scene's second view: the camera key (and the top bar's VIEW button it presses)
// cuts to the driver's seat and back, only while the player could press VIEW; the choice is
// the player's setting, so the next run starts on it; and the win cinematic's cameras still
// take the view from either.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;

std::string settingsIn(const test::TempDir& dir) {
    return (dir / "settings.json").string();
}

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(CameraSwitchTest, TheCameraKeySwitchesToTheDriversSeatAndBackAndIsKept) {
    test::TempDir dir;
    // At 1 s the story lines are up and VIEW is hidden: the key does nothing yet.
    const DrivingRun run("wait 1\nkey C\nwait 11\nkey C\nwait 1\nquit\n",
                         {"--settings", settingsIn(dir)});
    const auto views = run.trace.of("camera");
    ASSERT_EQ(views.count(), 2u);
    EXPECT_EQ(views[0]["object"], "Main Camera");
    EXPECT_EQ(views[1]["object"], "Cockpit Camera");
    EXPECT_EQ(views[1]["blend"], 0);  // a cut to the windscreen
    EXPECT_GT(views.timeOf(1), 11.5);
    EXPECT_EQ(readJson(settingsIn(dir))["camera"], "cockpit");

    // The next run starts in the driver's seat; the key brings the chase view back.
    const DrivingRun next("wait 12\nkey C\nwait 1\nquit\n", {"--settings", settingsIn(dir)});
    const auto seen = next.trace.of("camera");
    ASSERT_EQ(seen.count(), 2u);
    EXPECT_EQ(seen[0]["object"], "Cockpit Camera");
    EXPECT_EQ(seen[1]["object"], "Main Camera");
    EXPECT_EQ(readJson(settingsIn(dir))["camera"], "chase");
}

TEST(CameraSwitchTest, TheCinematicTakesTheViewFromTheDriversSeat) {
    test::TempDir dir;
    std::ofstream(settingsIn(dir)) << R"({"camera": "cockpit"})";
    const DrivingRun run("wait 11.5\nteleport finish\nwait 11\nquit\n",
                         {"--settings", settingsIn(dir)});
    const std::string shots = "levels0/finish/cutSceneCameras/cutSceneCamera";
    EXPECT_EQ(run.trace.of("camera").values("object"),
              (std::vector<test::Json>{"Cockpit Camera", shots + "0", shots + "1", shots + "2"}));
}

}  // namespace
}  // namespace owl
