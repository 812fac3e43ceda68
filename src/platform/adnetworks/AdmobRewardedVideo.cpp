/*
 * Extends the shared full-screen ad with started and rewarded events. The unit id arrives with
 * each load rather than at construction, so one object can serve several units.
 */
#include "adnetworks/AdmobRewardedVideo.h"

#include "adnetworks/AdSdkContext.h"
#include "core/Trace.h"

namespace owl {

AdmobRewardedVideo::AdmobRewardedVideo(AdSdkContext& context)
    : AdmobFullScreenAd(context, AdmobKind::RewardedVideo, std::string()) {}

void AdmobRewardedVideo::loadAd(const AdRequest&, const std::string& adUnitId) {
    unitId_ = adUnitId;
    context_.trace.line("sdk")
        .str("network", "admob")
        .str("op", "rewardedLoad")
        .str("unit", unitId_)
        .str("adKind", "rewardedVideo");
    startLoad();
}

void AdmobRewardedVideo::show() {
    if (!isLoaded()) return;
    context_.trace.line("sdk")
        .str("network", "admob")
        .str("op", "rewardedShow")
        .str("unit", unitId_)
        .str("adKind", "rewardedVideo");
    startShow();
}

void AdmobRewardedVideo::raise(AdmobEvent event) {
    switch (event) {
        case AdmobEvent::Started:
            onAdStarted.raise();
            break;
        case AdmobEvent::Rewarded:
            onAdRewarded.raise(
                AdReward{context_.settings.rewardType, context_.settings.rewardAmount});
            break;
        // Opening, closing and leaving go to the base class, which also keeps the showing flag
        // right.
        default:
            AdmobFullScreenAd::raise(event);
            break;
    }
}

// simulate() calls this just before raising Closed, so the reward comes first; closeEarly() never
// gets here.
void AdmobRewardedVideo::playedToEnd() {
    raise(AdmobEvent::Rewarded);
}

void AdmobRewardedVideo::raiseOpened() {
    // Opening goes out before Started, both within the same simulate() call.
    raise(AdmobEvent::Opening);
    raise(AdmobEvent::Started);
}

}  // namespace owl
