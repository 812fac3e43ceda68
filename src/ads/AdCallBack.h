#pragma once
// The ad operations as parameterless handlers for buttons and animation events placed in
// scenes: each reaches the surviving controller through AdsController::Instance and skips its
// call when there is none.
#include "core/Component.h"

namespace owl {

class AdCallBack : public ComponentOf<AdCallBack> {
  public:
    void Banner();
    void HideBanner();
    void LargeBanner();
    void HideLargeBanner();
    void InterstitialAdMainmenu();
    void InterstitialAdGamePlay();
    void ShuffleNimbo_AdmobMain();
    void AdmobRewardedAd();
    void AdmobRewardedInterstitialAd();
    void NimboRewardedAd();
    void NimboVideo();
    void ShowRewardedVideoAd();
    void ShowRewardedVideoInterstitialAd();
};

}  // namespace owl
