#pragma once
// The simulated networks' ads as the desktop draws them: clearly labelled sample boxes for the
// banners (the small Nimbo one at top centre, the Admob medium rectangle where it is placed)
// and a full-window sample for an interstitial or rewarded video, with its countdown and the
// close button the player clicks. Pure layout, so it is tested headless.
#include <optional>
#include <string>
#include <vector>

#include "adnetworks/AdNetworks.h"
#include "core/Color.h"
#include "ui/UiLayout.h"

namespace owl {

struct AdBox {
    UiRect rect;
    Color fill;
    std::string label;    // drawn centred; empty for none
    float fontSize = 36;  // reference pixels
    bool close = false;   // the close button of the full-screen ad
};

class AdOverlay {
  public:
    // Boxes in draw order for a window of that size.
    [[nodiscard]] static std::vector<AdBox> layout(const AdsOnScreen& shown, int width, int height);
    // A full-screen ad takes every press: true when the press at `at` closes it.
    [[nodiscard]] static bool closes(const std::vector<AdBox>& boxes, Vec2 at);
    // A full-screen ad is on screen, so the game under it takes no presses.
    [[nodiscard]] static bool blocksInput(const AdsOnScreen& shown) {
        return shown.fullScreen.has_value();
    }
};

}  // namespace owl
