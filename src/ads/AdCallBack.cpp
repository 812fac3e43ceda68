/*
 * Passes each ad request on to one method of the current AdsController. The controller is looked
 * up again on every call and no pointer to it is kept here, so requests may come before it exists
 * or after it has gone. When Instance() gives null the request is dropped silently, and since the
 * methods return nothing, the caller can't tell.
 */
#include "ads/AdCallBack.h"

#include "ads/AdsController.h"

namespace owl {

void AdCallBack::Banner() {
    if (AdsController* ads = AdsController::Instance()) ads->Show_SmallBanner();
}
void AdCallBack::HideBanner() {
    if (AdsController* ads = AdsController::Instance()) ads->Hide_SmallBanner();
}
void AdCallBack::LargeBanner() {
    if (AdsController* ads = AdsController::Instance()) ads->Show_LargeBanner();
}
void AdCallBack::HideLargeBanner() {
    if (AdsController* ads = AdsController::Instance()) ads->Hide_LargeBanner();
}
void AdCallBack::InterstitialAdMainmenu() {
    if (AdsController* ads = AdsController::Instance()) ads->Show_Admob_InterstitialMain();
}
void AdCallBack::InterstitialAdGamePlay() {
    if (AdsController* ads = AdsController::Instance()) ads->Show_Admob_InterstitialGame();
}
// Makes no choice between ad sources here; it makes the one Nimbo call.
void AdCallBack::ShuffleNimbo_AdmobMain() {
    if (AdsController* ads = AdsController::Instance()) ads->Nimbo_InterstitialMain_Ad();
}
void AdCallBack::AdmobRewardedAd() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowAdmobRewardedVideo();
}
// Goes to a different controller method than ShowRewardedVideoInterstitialAd, so the two aren't
// interchangeable.
void AdCallBack::AdmobRewardedInterstitialAd() {
    if (AdsController* ads = AdsController::Instance()) ads->Show_Admob_InterstitialRewarded();
}
void AdCallBack::NimboRewardedAd() {
    if (AdsController* ads = AdsController::Instance()) ads->NimboRewarded();
}
void AdCallBack::NimboVideo() {
    if (AdsController* ads = AdsController::Instance()) ads->NimboVideo_Ad();
}
void AdCallBack::ShowRewardedVideoAd() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowRewarded_VideoAd();
}
void AdCallBack::ShowRewardedVideoInterstitialAd() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowRewardedVideo_InterstitialAd();
}

}  // namespace owl
