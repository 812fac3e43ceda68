/*
 * Turns the state of the ad networks into plain coloured boxes and later tells whether a press hit
 * the close button. Boxes are listed back to front: banners first, then the full-window backdrop,
 * its texts and the button. Sizes are in reference pixels multiplied by the window's scale, and y
 * grows upward, so the top edge is at the window's height. Presses given to the hit test must use
 * the same coordinates.
 */
#include "adnetworks/AdOverlay.h"

#include <algorithm>
#include <cmath>

namespace owl {

namespace {

const Color kBannerFill{0.92f, 0.92f, 0.86f, 0.96f};
const Color kBannerEdge{0.95f, 0.6f, 0.1f, 1.0f};

// A box of reference size placed by its anchor on the window, with a thin border.
void banner(std::vector<AdBox>& out, Vec2 anchor, Vec2 size, float scale, int width, int height,
            const std::string& label) {
    const Vec2 window(static_cast<float>(width), static_cast<float>(height));
    const Vec2 half = size * scale * 0.5f;
    const float margin = 12.0f * scale;
    // Keep the box inside the window at its anchor.
    Vec2 centre = anchor * window;
    // The box and both margins must fit in the window, since std::clamp needs its low bound not
    // above its high one. At scale 0.5 in a 960 by 540 window, a 640 by 100 box anchored at the
    // top has half height 25 and margin 6, so its centre moves from 540 down to 509.
    centre.x = std::clamp(centre.x, half.x + margin, window.x - half.x - margin);
    centre.y = std::clamp(centre.y, half.y + margin, window.y - half.y - margin);
    const float edge = 4.0f * scale;
    // The larger edge box goes first; the fill then covers all but a rim of 4 reference pixels.
    // The margin of 12 keeps that rim inside the window too.
    out.push_back({{centre - half - edge, centre + half + edge}, kBannerEdge, "", 0, false});
    out.push_back({{centre - half, centre + half}, kBannerFill, label, 30, false});
}

Vec2 anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumerators, which then lands in the centre.
    return {0.5f, 0.5f};
}

}  // namespace

std::vector<AdBox> AdOverlay::layout(const AdsOnScreen& shown, int width, int height) {
    std::vector<AdBox> boxes;
    const float scale = UiLayout::scaleFor(width, height);
    // Phone banner sizes (320 x 50 and 300 x 250 points) at two reference pixels a point.
    if (shown.admobBanner)
        banner(boxes, anchorOf(*shown.admobBanner), {600, 500}, scale, width, height,
               "Sample ad\nAdmob medium rectangle");
    if (shown.nimboBanner)
        banner(boxes, {0.5f, 1.0f}, {640, 100}, scale, width, height, "Sample ad - Nimbo banner");
    // With banners alone no box is marked as a close button, so closes() answers false for every
    // press.
    if (!shown.fullScreen) return boxes;

    const AdsOnScreen::FullScreen& ad = *shown.fullScreen;
    const Vec2 window(static_cast<float>(width), static_cast<float>(height));
    // Pushed after the banners so that it covers them, at 0.97 opacity.
    boxes.push_back({{Vec2(0.0f), window}, {0.04f, 0.05f, 0.09f, 0.97f}, "", 0, false});
    const Vec2 centre = window * 0.5f;
    const std::string kind = ad.rewarded ? "rewarded video" : "interstitial";
    // A fill with zero alpha leaves just the text visible over the backdrop.
    boxes.push_back({{centre + Vec2(-700, 60) * scale, centre + Vec2(700, 260) * scale},
                     {0, 0, 0, 0},
                     "Sample ad",
                     110,
                     false});
    boxes.push_back({{centre + Vec2(-700, -70) * scale, centre + Vec2(700, 50) * scale},
                     {0, 0, 0, 0},
                     ad.network + " " + kind + " (" + ad.kind + ")",
                     48,
                     false});
    if (ad.secondsLeft >= 0) {
        // Rounding up keeps the count at 1 until the time is used up: 4.2 shows 5 and 0.3 shows 1.
        // A negative value means the time is unknown and gets no countdown.
        const int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
        const std::string countdown =
            ad.rewarded ? "Reward in " + std::to_string(seconds) + " s - closing now skips it"
                        : "Ends in " + std::to_string(seconds) + " s";
        boxes.push_back({{centre + Vec2(-700, -200) * scale, centre + Vec2(700, -100) * scale},
                         {0, 0, 0, 0},
                         countdown,
                         40,
                         false});
    }
    const Vec2 closeSize = Vec2(220, 96) * scale, margin = Vec2(30, 30) * scale;
    // Top right corner: at scale 1 in a 1920 by 1080 window the button spans (1670, 954) to (1890,
    // 1050).
    boxes.push_back({{window - margin - closeSize, window - margin},
                     {0.75f, 0.18f, 0.12f, 1.0f},
                     "Close",
                     44,
                     true});
    return boxes;
}

bool AdOverlay::closes(const std::vector<AdBox>& boxes, Vec2 at) {
    for (const AdBox& box : boxes)
        if (box.close && box.rect.contains(at)) return true;
    return false;
}

}  // namespace owl
