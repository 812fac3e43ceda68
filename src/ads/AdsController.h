#pragma once
// The one object through which the game shows advertising: banners, interstitials that
// alternate between the Admob and Nimbo networks, and the rewarded videos whose watched ads
// grant the reward stored under "RewardNumber". It survives scene loads; copies of it in later
// scenes remove themselves. No ad operation passes a failure on to its caller.
//
// Admob events may arrive on another thread. Their handlers only set atomic flags; the grant
// and the new request after a close run in the controller's next per-frame step.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "adnetworks/AdNetworks.h"
#include "ads/Ad_Ids.h"
#include "ads/CopyableFlag.h"
#include "core/Component.h"
#include "core/FreshOnCopy.h"
#include "core/InstanceOf.h"

namespace owl {

class AdsController final : public ComponentOf<AdsController>, public InstanceOf<AdsController> {
  public:
    AdsController() = default;
    // Scene data and flags are copied; ad objects belong to the original and are not.
    AdsController(const AdsController&) = default;
    ~AdsController() override;

    // --- Fields, in declared order ---
    std::shared_ptr<const Ad_Ids> adIds;
    static constexpr const InstanceSlot<AdsController>& _instance = instance;
    bool _isNimboAds = true;
    std::string myPlacementId = "Rewarded_Android";
    std::string normalplacementId = "Interstitial_Android";
    std::string bannerPlacementID = "Banner_Android";
    FreshOnCopy<std::shared_ptr<AdmobBannerView>> _largebannerView;
    FreshOnCopy<std::shared_ptr<AdmobInterstitial>> _interstitialMain;
    FreshOnCopy<std::shared_ptr<AdmobInterstitial>> _interstitialGame;
    FreshOnCopy<std::shared_ptr<AdmobInterstitial>> _interstitialRewarded;
    FreshOnCopy<AdmobRewardedVideo*> rewardBasedVideo;  // the SDK's shared object
    CopyableFlag _isAdmobBannerAdAvailable{true};
    CopyableFlag _isInterstialMainAdAvailable{true};
    CopyableFlag _isInterstialGameAdAvailable{true};
    CopyableFlag _isInterstialRewardedAdAvailable{true};
    CopyableFlag _isAdmobRewardedAdAvailable{true};
    bool _bigBanner = false;
    bool showDebugs = false;
    CopyableFlag _Complete{false};  // an Admob ad counted as watched; granted next frame
    CopyableFlag _Skip{false};      // the rewarded interstitial was closed
    std::int32_t _z = 0;            // next alternation tries 0 Nimbo first, 1 Admob first

    // The surviving controller; looks one up in the loaded scenes when none is set.
    [[nodiscard]] static AdsController* Instance();

    void onLoad() override;
    void onStart() override;
    // Hands over what Admob events asked for: the grant, the skip flag, new interstitials.
    void onFrame() override;

    void Intializating();

    // --- Banners ---
    void Show_SmallBanner();
    void Hide_SmallBanner();
    void RequestLargeBanner();
    void Show_LargeBanner();
    void Hide_LargeBanner();
    void ShowRelatedToScreenSizeBanner();
    void Show_LargeBannerCustom(AdPosition pos);
    void Hide_LargeBannerCustom();
    // How many times each banner was hidden: a show asked for with a delay is called off when
    // the banner was hidden in the meantime, as a menu left early hides it on the way out.
    [[nodiscard]] std::uint64_t smallBannerHides() const noexcept { return smallBannerHides_; }
    [[nodiscard]] std::uint64_t largeBannerHides() const noexcept { return largeBannerHides_; }

    // --- Interstitials ---
    void RequestInterstitialMain();
    void RequestInterstitialGame();
    void RequestInterstitialRewarded();
    void Show_Admob_InterstitialMain();
    void Show_Admob_InterstitialGame();
    void Show_Admob_InterstitialRewarded();
    void NimboVideo_Ad();
    // The interstitial the menus and routines show: alternates the network tried first.
    void Nimbo_InterstitialMain_Ad();
    [[nodiscard]] static AdRequest CreateAdRequest();

    void HandleInterstitialMainLoaded();
    void HandleInterstitialMainFailedToLoad(const std::string& message);
    void HandleInterstitialMainOpened();
    void HandleInterstitialMainClosed();
    void HandleInterstitialMainLeftApplication();
    void HandleInterstitialGameLoaded();
    void HandleInterstitialGameFailedToLoad(const std::string& message);
    void HandleInterstitialGameOpened();
    void HandleInterstitialGameClosed();
    void HandleInterstitialGameLeftApplication();
    void HandleInterstitialRewardedLoaded();
    void HandleInterstitialRewardedFailedToLoad(const std::string& message);
    // Grants the pending reward (next frame) as soon as the rewarded interstitial opens.
    void HandleInterstitialRewardedOpened();
    void HandleInterstitialRewardedClosed();
    void HandleInterstitialRewardedLeftApplication();

    // Nothing in the game calls these two; `_isNimboAds` changes only at an offline start.
    void OnNimboAdsReady(const std::string& placementId);
    void OnNimboAdsDidError(const std::string& message);

    // --- Rewarded video ---
    // The full chain: Nimbo rewarded video, Admob rewarded video, rewarded interstitial.
    void ShowRewardedVideo_InterstitialAd();
    void ShowRewarded_VideoAd();
    void NimboRewarded();
    void ShowAdmobRewardedVideo();
    [[nodiscard]] bool IsNimboRewardedVideoReady() const;
    void OnNimboAdsDidFinish(NimboShowResult showResult);
    // The reward dispatch: grants the reward stored under "RewardNumber".
    void OncompleteRewarded();
    void OnSkipRewarded() {}
    void InitializeAdMobRewardedVideo();
    void RequestRewardBasedVideo();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const AdReward& reward);
    void HandleRewardBasedVideoLeftApplication();

  private:
    struct InterstitialSlot;
    TimedRoutine initializeLater();
    [[nodiscard]] bool reachable() const;
    [[nodiscard]] bool adsRemoved() const;
    [[nodiscard]] AdmobSdk& admob() const;
    [[nodiscard]] NimboSdk& nimbo() const;
    void debug(const std::string& line) const;
    // The steps shared by the three interstitials; false when a step failed (which ends the
    // calling operation too).
    bool requestInterstitial(const InterstitialSlot& slot);
    bool showInterstitial(const InterstitialSlot& slot);
    [[nodiscard]] InterstitialSlot slot(AdmobKind kind);
    bool requestLargeBannerSteps();
    bool createLargeBanner();
    bool requestRewardBasedVideoSteps();
    // Step 3 of the rewarded chain; false when the Admob video object is missing.
    bool showAdmobRewardedStep(bool& shown);
    // Wraps a handler so that it does nothing once this controller is gone.
    template <class... Args>
    auto guarded(void (AdsController::*handler)(Args...));

    // Set by close handlers, on any thread; the next per-frame step requests anew.
    FreshOnCopy<std::atomic<bool>> requestMainAfterClose_{false};
    FreshOnCopy<std::atomic<bool>> requestGameAfterClose_{false};
    FreshOnCopy<std::atomic<bool>> requestRewardedAfterClose_{false};
    struct AliveToken {
        std::shared_ptr<int> token = std::make_shared<int>(0);
    };
    FreshOnCopy<AliveToken> alive_;  // each copy has its own
    std::uint64_t smallBannerHides_ = 0;
    std::uint64_t largeBannerHides_ = 0;
};

}  // namespace owl
