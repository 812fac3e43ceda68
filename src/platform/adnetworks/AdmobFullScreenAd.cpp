/*
 * Runs a full-screen ad through load, show and close, raising events on the way. In simulated mode
 * simulate() counts the times down; otherwise finishLoad() and raise() are called from outside.
 * Handlers may load, show or destroy the ad, so state is updated before an event is raised and
 * checked again after it.
 */
#include "adnetworks/AdmobFullScreenAd.h"

#include "adnetworks/AdSdkContext.h"

namespace owl {

AdmobFullScreenAd::AdmobFullScreenAd(AdSdkContext& context, AdmobKind kind, std::string unitId)
    : context_(context), kind_(kind), unitId_(std::move(unitId)) {}

void AdmobFullScreenAd::startLoad() {
    loaded_ = false;
    loadPending_ = true;
    // A scripted load waits for the script's answer.
    loadLeft_ = context_.simulated() ? context_.admobAd(kind_).loadSeconds : -1;
}

void AdmobFullScreenAd::finishLoad(const std::string& failure) {
    if (!loadPending_ || destroyed_) return;
    // Cleared before the events, so a handler that starts a new load does not have it wiped out.
    loadPending_ = false;
    loadLeft_ = -1;
    if (failure.empty()) {
        loaded_ = true;
        onAdLoaded.raise();
    } else {
        onAdFailedToLoad.raise(failure);
    }
}

bool AdmobFullScreenAd::startShow() {
    if (destroyed_ || !loaded_) return false;
    // One load pays for one show; the next needs a new load.
    loaded_ = false;
    showing_ = true;
    if (context_.simulated()) {
        openingDue_ = true;
        showLeft_ = context_.admobAd(kind_).showSeconds;
    }
    return true;
}

void AdmobFullScreenAd::markDestroyed() {
    destroyed_ = true;
    loaded_ = false;
    loadPending_ = false;
    showing_ = false;
    openingDue_ = false;
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdClosed.clear();
    onAdLeavingApplication.clear();
}

void AdmobFullScreenAd::raise(AdmobEvent event) {
    switch (event) {
        case AdmobEvent::Opening:
            onAdOpening.raise();
            break;
        case AdmobEvent::Closed:
            showing_ = false;
            onAdClosed.raise();
            break;
        case AdmobEvent::LeftApplication:
            onAdLeavingApplication.raise();
            break;
        case AdmobEvent::Started:
        case AdmobEvent::Rewarded:
            break;  // only the rewarded video has these
    }
}

void AdmobFullScreenAd::simulate(double realSeconds) {
    if (destroyed_) return;
    if (loadPending_ && loadLeft_ >= 0) {
        loadLeft_ -= realSeconds;
        if (loadLeft_ <= 0) finishLoad(context_.drawLoadOutcome(context_.admobAd(kind_)));
    }
    if (!showing_ || destroyed_) return;
    if (openingDue_) {
        openingDue_ = false;
        raiseOpened();
        // The opening frame's time is not charged to the ad's play time.
        return;
    }
    showLeft_ -= realSeconds;
    if (showLeft_ <= 0 && showing_) {
        playedToEnd();
        // A reward handler may have destroyed the ad.
        if (!destroyed_) raise(AdmobEvent::Closed);
    }
}

void AdmobFullScreenAd::closeEarly() {
    if (destroyed_ || !showing_) return;
    openingDue_ = false;
    raise(AdmobEvent::Closed);
}

}  // namespace owl
