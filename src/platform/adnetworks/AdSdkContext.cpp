/*
 * Looks up simulated ad settings, using SimulatedAd's defaults for unlisted names, and draws load
 * outcomes.
 */
#include "adnetworks/AdSdkContext.h"

#include "core/Application.h"

namespace owl {

SimulatedAd AdSdkContext::admobAd(AdmobKind kind) const {
    auto it = settings.admob.find(std::string(admobKindName(kind)));
    return it == settings.admob.end() ? SimulatedAd{} : it->second;
}

SimulatedAd AdSdkContext::nimboAd(const std::string& placement) const {
    auto it = settings.nimbo.find(placement);
    return it == settings.nimbo.end() ? SimulatedAd{} : it->second;
}

// Failure is drawn before fill: with failureRate 0.1 and fillRate 0.5, an ad is found in 45% of
// reachable loads.
std::string AdSdkContext::drawLoadOutcome(const SimulatedAd& ad) {
    if (!app.reachable()) return "Network Error";
    if (random.unit() < ad.failureRate) return "Internal error";
    if (random.unit() >= ad.fillRate) return "No fill";
    return {};
}

}  // namespace owl
