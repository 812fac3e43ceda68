/*
 * Tracks which placements are ready and the one show under way. startShow records the placement
 * and callback, and finishShow ends the show and reports its result. In a simulated run, simulate
 * counts down refills and the show and calls finishShow itself; otherwise the show lasts until a
 * caller ends it.
 */
#include "adnetworks/NimboSdk.h"

#include "adnetworks/AdSdkContext.h"
#include "core/Trace.h"

namespace owl {

void NimboSdk::traceCall(std::string_view op, std::string_view placement) {
    TraceLine line = context_.trace.line("sdk");
    line.str("network", "nimbo").str("op", op);
    if (!placement.empty()) line.str("placement", placement);
}

void NimboSdk::initialize(const std::string& gameId, bool testMode) {
    context_.trace.line("sdk")
        .str("network", "nimbo")
        .str("op", "initialize")
        .str("gameId", gameId)
        .boolean("testMode", testMode);
    // A repeated call is traced but does not restart the refill countdowns.
    if (initialized_) return;
    initialized_ = true;
    if (!context_.simulated()) return;
    for (const auto& [name, ad] : context_.settings.nimbo)
        placements_[name].refillLeft = ad.loadSeconds;
}

bool NimboSdk::isReady(std::string_view placement) const {
    if (!initialized_) return false;
    // find accepts the string_view directly and, unlike operator[], adds no entry for an unknown
    // placement.
    auto it = placements_.find(placement);
    return it != placements_.end() && it->second.ready;
}

void NimboSdk::show(const std::string& placement) {
    startShow(placement, nullptr);
}

void NimboSdk::show(const std::string& placement, ShowOptions options) {
    startShow(placement, std::move(options.resultCallback));
}

void NimboSdk::startShow(const std::string& placement,
                         std::function<void(NimboShowResult)> callback) {
    if (!initialized_) return;
    traceCall("show", placement);
    showing_ = true;
    showPlacement_ = placement;
    showCallback_ = std::move(callback);
    if (!context_.simulated()) return;
    Placement& slot = placements_[placement];
    // Must be read before ready is cleared below; the failure itself is reported by the next
    // simulate call.
    failDue_ = !slot.ready;
    showLeft_ = context_.nimboAd(placement).showSeconds;
    slot.ready = false;
    // Negative means no countdown, so the slot cannot refill until finishShow sets a new one.
    slot.refillLeft = -1;
}

bool NimboSdk::finishShow(NimboShowResult result) {
    if (!showing_) return false;
    showing_ = false;
    failDue_ = false;
    // The show's state is cleared and the callback moved out before it runs, so a callback may
    // start another show without losing that show's state.
    auto callback = std::move(showCallback_);
    showCallback_ = nullptr;
    if (context_.simulated()) {
        auto& slot = placements_[showPlacement_];
        if (context_.settings.nimbo.count(showPlacement_))
            slot.refillLeft = context_.nimboAd(showPlacement_).loadSeconds;
    }
    if (callback) callback(result);
    return true;
}

// The banner calls do nothing before the SDK was initialised.
void NimboSdk::bannerSetPosition(NimboBannerPosition) {
    if (!initialized_) return;
    context_.trace.line("sdk")
        .str("network", "nimbo")
        .str("op", "bannerSetPosition")
        .str("position", "TopCenter");
}

void NimboSdk::bannerShow(const std::string& placement) {
    if (!initialized_) return;
    bannerVisible_ = true;
    traceCall("bannerShow", placement);
}

void NimboSdk::bannerHide() {
    if (!initialized_) return;
    bannerVisible_ = false;
    traceCall("bannerHide", "");
}

void NimboSdk::simulate(double realSeconds) {
    if (!context_.simulated() || !initialized_) return;
    for (auto& [name, slot] : placements_) {
        // Skips slots already filled and those with no countdown running.
        if (slot.ready || slot.refillLeft < 0) continue;
        slot.refillLeft -= realSeconds;
        if (slot.refillLeft > 0) continue;
        const SimulatedAd ad = context_.nimboAd(name);
        // An empty outcome means the load succeeded; any other waits a full loadSeconds again.
        // With loadSeconds 2 and steps of 0.5, the first draw comes on the fourth call.
        if (context_.drawLoadOutcome(ad).empty()) {
            slot.ready = true;
            slot.refillLeft = -1;
        } else {
            slot.refillLeft = ad.loadSeconds;
        }
    }
    // Refills were stepped above, so a show ending here starts its refill countdown on the next
    // call.
    if (!showing_) return;
    // Showing a placement that is not ready fails at once.
    if (failDue_) {
        finishShow(NimboShowResult::Failed);
        return;
    }
    showLeft_ -= realSeconds;
    if (showLeft_ <= 0) finishShow(NimboShowResult::Finished);
}

}  // namespace owl
