#pragma once
// The Admob SDK's shared rewarded-video object (one per app): loaded with a request and an ad
// unit id, shown once loaded; a video watched to its end raises the rewarded event.
#include "adnetworks/AdmobFullScreenAd.h"

namespace owl {

class AdmobRewardedVideo : public AdmobFullScreenAd {
  public:
    explicit AdmobRewardedVideo(AdSdkContext& context);

    AdEvent<> onAdStarted;
    AdEvent<AdReward> onAdRewarded;

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    void show();

    void raise(AdmobEvent event) override;

  private:
    void playedToEnd() override;
    void raiseOpened() override;
};

}  // namespace owl
