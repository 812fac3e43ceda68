/*
 * Owns the context shared by the two ad SDKs and routes outside requests to them. Each frame step
 * passes real seconds to both, which drives the simulated back end, while the answer and raise
 * methods let a script decide outcomes instead. Closing an ad and reporting what is on screen both
 * ask Nimbo before Admob, so they agree on which full-screen ad is meant.
 */
#include "adnetworks/AdNetworks.h"

#include <thread>

#include "adnetworks/AdSdkContext.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Trace.h"

namespace owl {

// The context is built first because both SDKs are constructed from it, and as the first member it
// is also destroyed last. XOR with a fixed constant gives the ad draws a seed different from the
// run's, yet equal seeds still repeat the same draws.
AdNetworks::AdNetworks(Trace& trace, Application& app, AdNetworkSettings settings,
                       std::uint64_t seed)
    : context_(std::make_unique<AdSdkContext>(
          AdSdkContext{trace, app, std::move(settings), Random(seed ^ 0xad5eedULL)})),
      admob_(std::make_unique<AdmobSdk>(*context_)),
      nimbo_(std::make_unique<NimboSdk>(*context_)) {}

AdNetworks::~AdNetworks() = default;

// The lookup result is dereferenced directly, so the service has to be registered before the first
// call.
AdNetworks& AdNetworks::of(const Engine& engine) noexcept {
    return *engine.findService<AdNetworks>();
}

AdBackend AdNetworks::backend() const noexcept {
    return context_->settings.backend;
}

void AdNetworks::step(const Time& time, double realSeconds) {
    (void)time;
    admob_->simulate(realSeconds);
    nimbo_->simulate(realSeconds);
}

std::string AdNetworks::answerAdmobLoad(AdmobKind kind, bool ok) {
    auto ad = admob_->current(kind);
    if (!ad || !ad->loadPending())
        return "no " + std::string(admobKindName(kind)) + " load is pending";
    // An empty message means success. The load events run inside this call, so their handlers have
    // finished when it returns.
    ad->finishLoad(ok ? std::string() : std::string("No fill"));
    return {};
}

std::string AdNetworks::raiseAdmobEvent(AdmobKind kind, AdmobEvent event, bool fromOtherThread) {
    if (kind == AdmobKind::LargeBanner) return "a banner view raises no events";
    auto ad = admob_->current(kind);
    if (!ad) return "there is no " + std::string(admobKindName(kind));
    if (fromOtherThread) {
        std::thread delivery([ad, event] { ad->raise(event); });
        // Joining keeps the script's order: handlers run on the other thread but are done before
        // the next command.
        delivery.join();
    } else {
        ad->raise(event);
    }
    return {};
}

void AdNetworks::setNimboReady(const std::string& placement, bool ready) {
    nimbo_->setReady(placement, ready);
}

std::string AdNetworks::answerNimboShow(NimboShowResult result) {
    return nimbo_->finishShow(result) ? std::string() : "no Nimbo show is under way";
}

bool AdNetworks::closeShowingAd() {
    if (nimbo_->showUnderWay()) return nimbo_->finishShow(NimboShowResult::Skipped);
    if (auto ad = admob_->showing()) {
        // This path raises Closed without the played-to-end step, so no reward is granted.
        ad->closeEarly();
        return true;
    }
    return false;
}

AdsOnScreen AdNetworks::onScreen() const {
    AdsOnScreen shown;
    shown.nimboBanner = nimbo_->bannerVisible();
    // A banner that exists but is hidden leaves admobBanner empty.
    if (auto banner = admob_->currentBanner(); banner && banner->visible())
        shown.admobBanner = banner->position();
    if (nimbo_->showUnderWay()) {
        shown.fullScreen = AdsOnScreen::FullScreen{
            "Nimbo", nimbo_->showingPlacement(), nimbo_->showRewarded(), nimbo_->showSecondsLeft()};
    } else if (auto ad = admob_->showing()) {
        shown.fullScreen =
            AdsOnScreen::FullScreen{"Admob", std::string(admobKindName(ad->kind())),
                                    ad->kind() == AdmobKind::RewardedVideo, ad->secondsLeft()};
    }
    return shown;
}

}  // namespace owl
