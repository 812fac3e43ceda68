// The win cinematic's camera work: each black cover hides a cut to the next cut-scene camera,
// and the shot between them glides in while the stop is in view.
#include <gtest/gtest.h>

#include "support/OwlrouteRun.h"

namespace owl {
namespace {

using test::DrivingRun;

// The overlay's alpha as last written at or before `t`; it starts opaque.
double overlayAlphaAt(const test::ParsedTrace& trace, double t) {
    double alpha = 1;
    for (const auto& line : trace.of("color").where("object", "Canvas/blackOverlay"))
        if (line["t"].get<double>() <= t + 1e-9) alpha = line["rgba"][3].get<double>();
    return alpha;
}

TEST(FinishTest, TheCinematicCutsToEachCameraBehindTheBlack) {
    const DrivingRun run("wait 11.5\nteleport finish\nwait 11\nquit\n");
    const double entry =
        run.trace.of("pref").where("key", "Level0Finished").where("value", 1).firstTime();
    ASSERT_GT(entry, 11.0);
    const auto views = run.trace.of("camera").since(entry);
    ASSERT_EQ(views.count(), 3u);
    const std::string shots = "levels0/finish/cutSceneCameras/cutSceneCamera";
    EXPECT_EQ(views.values("object"),
              (std::vector<test::Json>{shots + "0", shots + "1", shots + "2"}));

    // The first shot under the parking's black, before the first reveal.
    EXPECT_NEAR(views.timeOf(0) - entry, 1.0, 0.02);
    EXPECT_EQ(views[0]["blend"], 0);
    EXPECT_NEAR(overlayAlphaAt(run.trace, views.timeOf(0)), 1.0, 1e-3);
    // The middle shot glides in once the stop is revealed.
    EXPECT_NEAR(views.timeOf(1) - entry, 1.5, 0.05);
    EXPECT_GT(views[1]["blend"].get<double>(), 0.0);
    // The last one is cut to under the cover, black again, and is seen as the passengers move.
    EXPECT_NEAR(views.timeOf(2) - entry, 4.5, 0.05);
    EXPECT_EQ(views[2]["blend"], 0);
    EXPECT_NEAR(overlayAlphaAt(run.trace, views.timeOf(2)), 1.0, 1e-3);

    // Before the finish the player saw the chase camera.
    const auto before = run.trace.of("camera").below("t", entry);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.last()["object"], "Main Camera");
}

}  // namespace
}  // namespace owl
