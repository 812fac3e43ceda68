#pragma once
// An Admob interstitial: created for an ad unit id, loaded with a request, shown once loaded,
// destroyed when the game replaces it.
#include "adnetworks/AdmobFullScreenAd.h"

namespace owl {

class AdmobInterstitial : public AdmobFullScreenAd {
  public:
    AdmobInterstitial(AdSdkContext& context, AdmobKind kind, std::string unitId);

    void loadAd(const AdRequest& request);
    void show();
    void destroy();
};

}  // namespace owl
