/*
 * Keeps a banner's position and visibility and writes a trace line for each call that takes
 * effect. Destruction is final: afterwards every operation returns early, changing nothing and
 * leaving no trace.
 */
#include "adnetworks/AdmobBannerView.h"

#include "adnetworks/AdSdkContext.h"
#include "core/Trace.h"

namespace owl {

AdmobBannerView::AdmobBannerView(AdSdkContext& context, AdmobKind kind, std::string unitId,
                                 AdSize size, AdPosition position)
    : context_(context), kind_(kind), unitId_(std::move(unitId)), size_(size), position_(position) {
    traceCall("bannerCreate", true);
}

// The position is added just for creation and moves, the calls that set it.
void AdmobBannerView::traceCall(std::string_view op, bool withPosition) {
    TraceLine line = context_.trace.line("sdk");
    line.str("network", "admob")
        .str("op", op)
        .str("unit", unitId_)
        .str("adKind", admobKindName(kind_));
    if (withPosition) line.str("position", adPositionName(position_));
}

// Loading leaves visibility alone; only show() makes the banner visible.
void AdmobBannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    traceCall("bannerLoad");
}

void AdmobBannerView::show() {
    if (destroyed_) return;
    visible_ = true;
    traceCall("bannerShow");
}

void AdmobBannerView::hide() {
    if (destroyed_) return;
    visible_ = false;
    traceCall("bannerHide");
}

void AdmobBannerView::destroy() {
    if (destroyed_) return;
    traceCall("bannerDestroy");
    destroyed_ = true;
    visible_ = false;
}

void AdmobBannerView::setPosition(AdPosition position) {
    if (destroyed_) return;
    // Stored before tracing, because traceCall reads position_ and must report the new place.
    position_ = position;
    traceCall("bannerSetPosition", true);
}

}  // namespace owl
