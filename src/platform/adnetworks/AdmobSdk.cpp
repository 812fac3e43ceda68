/*
 * Creates banner views and interstitials, keeps a shared reference to each beside the one rewarded
 * video, and looks up the live or showing one. initialize only stores the completion, and the next
 * simulate call runs it. The create calls return null until initialize has been called. A
 * destroyed ad stays in its list until the next create call for that list sweeps it out, so the
 * lookups test for destroyed ads themselves.
 */
#include "adnetworks/AdmobSdk.h"

#include <algorithm>

#include "adnetworks/AdSdkContext.h"
#include "core/Trace.h"

namespace owl {

AdmobSdk::AdmobSdk(AdSdkContext& context)
    : context_(context), rewarded_(std::make_shared<AdmobRewardedVideo>(context)) {}

void AdmobSdk::initialize(std::function<void()> onComplete) {
    context_.trace.line("sdk").str("network", "admob").str("op", "initialize");
    initialized_ = true;
    pendingCompletion_ = std::move(onComplete);
}

std::shared_ptr<AdmobBannerView> AdmobSdk::createBannerView(const std::string& adUnitId,
                                                            AdSize size, AdPosition position) {
    if (!initialized_) return nullptr;
    std::erase_if(banners_, [](const auto& view) { return view->destroyed(); });
    banners_.push_back(std::make_shared<AdmobBannerView>(context_, AdmobKind::LargeBanner, adUnitId,
                                                         size, position));
    return banners_.back();
}

std::shared_ptr<AdmobInterstitial> AdmobSdk::createInterstitial(const std::string& adUnitId,
                                                                AdmobKind kind) {
    if (!initialized_) return nullptr;
    std::erase_if(interstitials_, [](const auto& ad) { return ad->destroyed(); });
    auto ad = std::make_shared<AdmobInterstitial>(context_, kind, adUnitId);
    context_.trace.line("sdk")
        .str("network", "admob")
        .str("op", "interstitialCreate")
        .str("unit", adUnitId)
        .str("adKind", admobKindName(kind));
    interstitials_.push_back(ad);
    return ad;
}

void AdmobSdk::simulate(double realSeconds) {
    if (pendingCompletion_) {
        // Moved out and cleared before the call, so a completion that calls initialize again
        // leaves its new callback waiting for the next simulate.
        auto completion = std::move(pendingCompletion_);
        pendingCompletion_ = nullptr;
        completion();
    }
    // The completion above runs in every mode; only stepping the ads is limited to simulated runs.
    if (!context_.simulated()) return;
    // Handlers may create or destroy ads while they run; work on a copy.
    std::vector<std::shared_ptr<AdmobFullScreenAd>> ads(interstitials_.begin(),
                                                        interstitials_.end());
    ads.push_back(rewarded_);
    for (const auto& ad : ads) ad->simulate(realSeconds);
}

std::shared_ptr<AdmobFullScreenAd> AdmobSdk::current(AdmobKind kind) const {
    if (kind == AdmobKind::RewardedVideo) return rewarded_;
    // New ads join at the back, so the search runs backwards: with two of one kind and the newer
    // destroyed, the older is returned.
    for (auto it = interstitials_.rbegin(); it != interstitials_.rend(); ++it)
        if ((*it)->kind() == kind && !(*it)->destroyed()) return *it;
    return nullptr;
}

std::shared_ptr<AdmobBannerView> AdmobSdk::currentBanner() const {
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (!(*it)->destroyed()) return *it;
    return nullptr;
}

std::shared_ptr<AdmobFullScreenAd> AdmobSdk::showing() const {
    if (rewarded_->showing()) return rewarded_;
    for (const auto& ad : interstitials_)
        if (ad->showing() && !ad->destroyed()) return ad;
    return nullptr;
}

}  // namespace owl
