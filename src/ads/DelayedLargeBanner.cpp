#include "ads/DelayedLargeBanner.h"

#include "ads/AdsController.h"

namespace owl {

TimedRoutine showLargeBannerSoon() {
    co_await waitGameSeconds(0.7);
    // Looked up when the banner is due: the ad controller may have gone with its scene.
    if (AdsController* ads = AdsController::Instance()) ads->Show_LargeBanner();
}

}  // namespace owl
