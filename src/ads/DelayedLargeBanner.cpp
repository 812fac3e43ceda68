#include "ads/DelayedLargeBanner.h"

#include <cstdint>

#include "ads/AdsController.h"

namespace owl {

TimedRoutine showLargeBannerSoon() {
    const AdsController* asked = AdsController::Instance();
    const std::uint64_t hidesBefore = asked ? asked->largeBannerHides() : 0;
    co_await waitGameSeconds(0.7);
    // Looked up when the banner is due: the ad controller may have gone with its scene.
    AdsController* ads = AdsController::Instance();
    if (ads && ads->largeBannerHides() == hidesBefore) ads->Show_LargeBanner();
}

}  // namespace owl
