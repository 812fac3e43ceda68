// Where the desktop draws the sample ads, what they say, and where the player closes them.
#include <gtest/gtest.h>

#include "adnetworks/AdOverlay.h"

namespace owl {
namespace {

// Fills in an AdsOnScreen by hand, with no engine, and checks the boxes AdOverlay lays out for it:
// their labels, their places in a window whose y grows upwards, and whether they take the player's
// input. Labels are matched by substring, so a box may carry more text than the part asked for.
bool anyLabel(const std::vector<AdBox>& boxes, const std::string& part) {
    for (const AdBox& b : boxes)
        if (b.label.find(part) != std::string::npos) return true;
    return false;
}

TEST(AdOverlay, BannersSitAtTheirPlacesInsideTheWindow) {
    AdsOnScreen shown;
    shown.nimboBanner = true;
    shown.admobBanner = AdPosition::BottomRight;
    const auto boxes = AdOverlay::layout(shown, 1280, 720);
    ASSERT_FALSE(boxes.empty());
    EXPECT_FALSE(AdOverlay::blocksInput(shown));
    const UiRect window{Vec2(0), Vec2(1280, 720)};
    // These stay false if no box carries the network's name, so a missing banner fails the test as
    // a misplaced one does.
    bool top = false, corner = false;
    for (const AdBox& b : boxes) {
        EXPECT_TRUE(window.contains(b.rect.min) && window.contains(b.rect.max));
        if (b.label.find("Nimbo") != std::string::npos) {
            // Within 30 pixels of the top edge of the 720-high window, and centred on 1280 / 2 =
            // 640.
            top = b.rect.max.y > 690 && std::abs(b.rect.center().x - 640) < 1;
            EXPECT_NE(b.label.find("Sample ad"), std::string::npos);
        }
        if (b.label.find("Admob") != std::string::npos)
            corner = b.rect.center().x > 900 && b.rect.center().y < 250;
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(corner);
}

TEST(AdOverlay, ARewardedVideoShowsItsCountdownAndClosesOnlyOnItsButton) {
    AdsOnScreen shown;
    // The 11.2 seconds left are shown rounded up, as 12.
    shown.fullScreen = AdsOnScreen::FullScreen{"Admob", "rewardedVideo", true, 11.2};
    const auto boxes = AdOverlay::layout(shown, 1920, 1080);
    EXPECT_TRUE(AdOverlay::blocksInput(shown));
    EXPECT_TRUE(anyLabel(boxes, "Sample ad"));
    EXPECT_TRUE(anyLabel(boxes, "Admob rewarded video"));
    EXPECT_TRUE(anyLabel(boxes, "Reward in 12 s"));
    const AdBox* close = nullptr;
    for (const AdBox& b : boxes)
        if (b.close) close = &b;
    ASSERT_NE(close, nullptr);
    EXPECT_GT(close->rect.min.x, 1500);  // top right
    EXPECT_GT(close->rect.min.y, 900);
    EXPECT_TRUE(AdOverlay::closes(boxes, close->rect.center()));
    // A press in the middle of the ad, away from the button, must not close it.
    EXPECT_FALSE(AdOverlay::closes(boxes, {960, 540}));

    // Replaces the rewarded video. With no reward and -1 for the time, no countdown may appear.
    shown.fullScreen = AdsOnScreen::FullScreen{"Nimbo", "Interstitial_Android", false, -1};
    const auto plain = AdOverlay::layout(shown, 1920, 1080);
    EXPECT_TRUE(anyLabel(plain, "Nimbo interstitial"));
    EXPECT_FALSE(anyLabel(plain, "Reward in"));
}

}  // namespace
}  // namespace owl
