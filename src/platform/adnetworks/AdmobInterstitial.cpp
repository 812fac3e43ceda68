/*
 * Adds tracing and the destroyed check to the shared full-screen ad, whose protected steps do the
 * real work. Each object can be loaded repeatedly until it is destroyed.
 */
#include "adnetworks/AdmobInterstitial.h"

#include "adnetworks/AdSdkContext.h"
#include "core/Trace.h"

namespace owl {

namespace {
void traceCall(AdSdkContext& context, const AdmobInterstitial& ad, std::string_view op) {
    context.trace.line("sdk")
        .str("network", "admob")
        .str("op", op)
        .str("unit", ad.unitId())
        .str("adKind", admobKindName(ad.kind()));
}
}  // namespace

AdmobInterstitial::AdmobInterstitial(AdSdkContext& context, AdmobKind kind, std::string unitId)
    : AdmobFullScreenAd(context, kind, std::move(unitId)) {}

void AdmobInterstitial::loadAd(const AdRequest&) {
    if (destroyed()) return;
    traceCall(context_, *this, "interstitialLoad");
    startLoad();
}

void AdmobInterstitial::show() {
    // Checked before tracing, so a show without a loaded ad leaves no trace line.
    if (destroyed() || !isLoaded()) return;
    traceCall(context_, *this, "interstitialShow");
    startShow();
}

void AdmobInterstitial::destroy() {
    if (destroyed()) return;
    // Traced before markDestroyed(), which also drops every event handler.
    traceCall(context_, *this, "interstitialDestroy");
    markDestroyed();
}

}  // namespace owl
