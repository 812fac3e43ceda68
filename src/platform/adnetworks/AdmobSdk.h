#pragma once
// The Admob network's SDK as the game sees it: initialise, banner views, interstitials and the
// shared rewarded-video object. Objects are created only once the SDK was initialised.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnetworks/AdmobBannerView.h"
#include "adnetworks/AdmobInterstitial.h"
#include "adnetworks/AdmobRewardedVideo.h"

namespace owl {

class AdmobSdk {
  public:
    explicit AdmobSdk(AdSdkContext& context);

    // The completion callback runs on the main loop's next frame.
    void initialize(std::function<void()> onComplete);
    [[nodiscard]] bool initialized() const noexcept { return initialized_; }

    // Null before the SDK was initialised.
    [[nodiscard]] std::shared_ptr<AdmobBannerView> createBannerView(const std::string& adUnitId,
                                                                    AdSize size,
                                                                    AdPosition position);
    // Null before the SDK was initialised. `kind` names the game's slot in the trace.
    [[nodiscard]] std::shared_ptr<AdmobInterstitial> createInterstitial(const std::string& adUnitId,
                                                                        AdmobKind kind);
    [[nodiscard]] AdmobRewardedVideo& rewardBasedVideo() noexcept { return *rewarded_; }

    // --- Back ends ---
    void simulate(double realSeconds);
    // The newest live full-screen ad of that kind; null if none.
    [[nodiscard]] std::shared_ptr<AdmobFullScreenAd> current(AdmobKind kind) const;
    [[nodiscard]] std::shared_ptr<AdmobBannerView> currentBanner() const;
    // The full-screen ad on screen; null if none.
    [[nodiscard]] std::shared_ptr<AdmobFullScreenAd> showing() const;

  private:
    AdSdkContext& context_;
    bool initialized_ = false;
    std::function<void()> pendingCompletion_;
    std::shared_ptr<AdmobRewardedVideo> rewarded_;
    std::vector<std::shared_ptr<AdmobInterstitial>> interstitials_;
    std::vector<std::shared_ptr<AdmobBannerView>> banners_;
};

}  // namespace owl
