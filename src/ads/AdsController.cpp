/*
 * Runs banners, interstitials and rewarded videos over the Admob and Nimbo SDKs, and turns a
 * watched ad into a stored reward. Start-up waits briefly, initialises both SDKs and requests the
 * first ads; show calls then display what is loaded or, for Admob interstitials, request a new
 * one. SDK events come back through guarded handlers that set availability flags and pending
 * marks, which onFrame takes up on the main loop. Rewarded paths meet in OncompleteRewarded, which
 * picks the grant from a stored number, not from the ad itself. The ad settings record must be set
 * before start-up initialises, or no ads are requested.
 */
#include "ads/AdsController.h"

#include "adnetworks/AdNetworks.h"
#include "ads/GeneralNumber.h"
#include "ads/SkipLevelRewardGrant.h"
#include "ads/StoreRewardGrants.h"
#include "core/Application.h"
#include "core/DebugConsole.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

// What tells the three interstitials apart: their field, flag, ad unit, handlers and gate.
struct AdsController::InterstitialSlot {
    AdmobKind kind;
    // Points at the controller's own field, so a request can replace the ad object held there and
    // a later show sees the new one.
    std::shared_ptr<AdmobInterstitial>* object;
    std::atomic<bool>* available;
    // Points into the settings record, so a slot is built for one operation and not kept.
    const std::string* unitId;
    // When true, a player who has ads removed gets neither a request nor a show for this
    // interstitial.
    bool gatedByAdsRemoved;
    void (AdsController::*loaded)();
    void (AdsController::*failedToLoad)(const std::string&);
    void (AdsController::*opened)();
    void (AdsController::*closed)();
    void (AdsController::*leftApplication)();
};

// Only the registered controller clears the registration. A duplicate destroyed in a later scene
// leaves the surviving one in place.
AdsController::~AdsController() {
    if (_instance == this) _instance = nullptr;
}

// Returns the registered controller, or takes the first one the engine finds and registers it.
// With no current engine or no controller in the scenes the result is null, so callers must check
// it.
AdsController* AdsController::Instance() {
    if (_instance) return _instance;
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    engine->forEach<AdsController>([](AdsController& found) {
        if (!_instance) _instance = &found;
    });
    // A controller found this way is kept across loads here, because onLoad does nothing more once
    // it sees itself registered.
    if (_instance) engine->keepAcrossLoads(_instance->object());
    return _instance;
}

// ---------------------------------------------------------------- helpers

bool AdsController::reachable() const {
    return engine().app().reachable();
}

// Only a stored value of 1 counts as ads removed. The preference is read at each call, so a
// purchase takes effect at the next ad operation without a restart.
bool AdsController::adsRemoved() const {
    return readIntPref(PreferenceStore::of(engine()), keys::AdsRemoved) == 1;
}

AdmobSdk& AdsController::admob() const {
    return AdNetworks::of(engine()).admob();
}
NimboSdk& AdsController::nimbo() const {
    return AdNetworks::of(engine()).nimbo();
}

void AdsController::debug(const std::string& line) const {
    if (showDebugs) engine().console().log(line);
}

// Builds the callback given to an SDK event. The lambda holds only a weak pointer to the
// controller's token; once the controller and its token are destroyed, the lock fails and the
// handler is not called through a dangling pointer. The lock keeps the token, not the controller,
// alive. Handlers must therefore be subscribed through this wrapper and not with a bare `this`.
template <class... Args>
auto AdsController::guarded(void (AdsController::*handler)(Args...)) {
    return [this, handler, alive = std::weak_ptr<int>(alive_.token)](Args... args) {
        if (auto keep = alive.lock()) (this->*handler)(args...);
    };
}

AdRequest AdsController::CreateAdRequest() {
    return AdRequest::Builder().build();
}

// ---------------------------------------------------------------- start-up

void AdsController::onLoad() {
    // Three cases: nothing is registered and this one takes the place; another is registered and
    // this object is destroyed; or Instance already registered this one, and nothing is left to
    // do.
    if (!_instance) {
        _instance = this;
        engine().keepAcrossLoads(object());
    } else if (_instance != this) {
        engine().destroy(object());
    }
}

void AdsController::onStart() {
    // Game time is set back to normal speed before the routine below starts its wait in game
    // seconds.
    engine().time().setTimeScale(1.0f);
    if (reachable()) {
        startRoutine(initializeLater());
        return;
    }
    // Offline at start: the run goes without ads; initialisation is not tried again.
    _isNimboAds = false;
    // No handler here sets this flag back to true. While it is false, the large banner's show and
    // hide calls leave the view alone.
    _isAdmobBannerAdAvailable = false;
    _isInterstialMainAdAvailable = false;
    _isInterstialGameAdAvailable = false;
    _isAdmobRewardedAdAvailable = false;
}

// Lets half a game second pass before initialising. If the connection drops during the wait, the
// SDKs are still initialised, but the requests that follow skip themselves.
TimedRoutine AdsController::initializeLater() {
    co_await waitGameSeconds(0.5);
    Intializating();
}

// The order matters: both SDKs are initialised before an ad object is asked of them, and a failed
// step ends the rest. A request skipped because the player is offline or has ads removed reports
// true, so it does not stop the later steps. With ads removed, for example, the banner, main and
// game requests are skipped while the rewarded video and rewarded interstitial are still
// requested.
void AdsController::Intializating() {
    if (!adIds) return;
    nimbo().initialize(adIds->nimboId);
    admob().initialize([] {});
    if (!requestLargeBannerSteps()) return;
    InitializeAdMobRewardedVideo();
    if (!rewardBasedVideo) return;
    if (!requestInterstitial(slot(AdmobKind::InterstitialMain))) return;
    if (!requestInterstitial(slot(AdmobKind::InterstitialGame))) return;
    if (!requestInterstitial(slot(AdmobKind::InterstitialRewarded))) return;
    // Keeps the banner requested above off the screen until a show call. It also raises the hide
    // count, so a delayed show whose wait is running at this moment is called off.
    Hide_LargeBanner();
    debug("<color=green> Ads Initialized </color>");
}

// Takes each mark with exchange, which reads and clears it in one atomic step. With a separate
// read and clear, an event arriving on another thread between the two would be lost.
void AdsController::onFrame() {
    if (_Complete.exchange(false)) OncompleteRewarded();
    if (_Skip.load()) _Skip = false;
    // Requests that close handlers asked for, made here on the main loop.
    if (requestMainAfterClose_.exchange(false)) RequestInterstitialMain();
    if (requestGameAfterClose_.exchange(false)) RequestInterstitialGame();
    if (requestRewardedAfterClose_.exchange(false)) RequestInterstitialRewarded();
}

// ---------------------------------------------------------------- small banner (Nimbo)

void AdsController::Show_SmallBanner() {
    if (!reachable() || adsRemoved()) return;
    if (nimbo().isReady(bannerPlacementID) && _isNimboAds) {
        nimbo().bannerSetPosition(NimboBannerPosition::TopCenter);
        nimbo().bannerShow(bannerPlacementID);
    }
    // The settings are needed only for the debug line, so a missing record does not keep the
    // banner from showing.
    if (!adIds) return;
    debug("<color=green>Calling :- ShowAdMobBanner </color>" +
          std::string(adPositionName(adIds->bannerPosition)));
}

void AdsController::Hide_SmallBanner() {
    // Counted before the flag is looked at, so a hide is noted even when there is no Nimbo banner
    // to hide.
    ++smallBannerHides_;
    if (_isNimboAds) nimbo().bannerHide();
}

// ---------------------------------------------------------------- large banner (Admob)

bool AdsController::createLargeBanner() {
    if (!adIds) return false;
    // The old view is destroyed before its pointer is overwritten; afterwards nothing here could
    // reach it to take it down.
    if (_largebannerView) _largebannerView->destroy();
    _largebannerView = admob().createBannerView(adIds->admobLargeBannerId, AdSize::MediumRectangle,
                                                adIds->largeBannerPosition);
    if (!_largebannerView) return false;
    _largebannerView->loadAd(CreateAdRequest());
    return true;
}

// True means done or not needed: offline or with ads removed there is nothing to create and the
// caller may go on. False means the settings or the view are missing.
bool AdsController::requestLargeBannerSteps() {
    if (!reachable() || adsRemoved()) return true;
    return createLargeBanner();
}

void AdsController::RequestLargeBanner() {
    (void)requestLargeBannerSteps();
}

void AdsController::Show_LargeBanner() {
    if (!reachable() || adsRemoved()) return;
    if (_isAdmobBannerAdAvailable && _largebannerView) _largebannerView->show();
    if (!adIds) return;
    debug("<color=green> ShowAdMobLargeBanners </color>" +
          std::string(adPositionName(adIds->largeBannerPosition)));
}

void AdsController::Hide_LargeBanner() {
    // Counted even when no view exists yet, because a delayed show compares this number before and
    // after its wait. If it read 3 when the wait began and reads 4 at the end, the banner is not
    // shown.
    ++largeBannerHides_;
    if (!_isAdmobBannerAdAvailable || !_largebannerView) return;
    _largebannerView->hide();
    debug("<color=green>Calling :- HideAdMobBannerLarge </color>");
}

// Shows the existing view and sets _bigBanner, the mark that Hide_LargeBannerCustom needs before
// it hides anything. It never creates a view.
void AdsController::ShowRelatedToScreenSizeBanner() {
    if (!reachable() || adsRemoved() || !_isAdmobBannerAdAvailable || !_largebannerView) return;
    _bigBanner = true;
    _largebannerView->show();
}

// An existing view is moved first and then shown, so it appears at the new place. The show step
// repeats the checks, and may leave the view moved but hidden when the availability flag is false.
void AdsController::Show_LargeBannerCustom(AdPosition pos) {
    if (!reachable() || adsRemoved()) return;
    if (_largebannerView) {
        _largebannerView->setPosition(pos);
        ShowRelatedToScreenSizeBanner();
        return;
    }
    // Created at the configured position, not at `pos`, and left hidden.
    _bigBanner = true;
    (void)createLargeBanner();
}

void AdsController::Hide_LargeBannerCustom() {
    // Acts only on a banner marked by the custom show calls; one shown through Show_LargeBanner
    // alone is left as it is.
    if (!reachable() || !_bigBanner || !_isAdmobBannerAdAvailable) return;
    _bigBanner = false;
    if (_largebannerView) _largebannerView->hide();
}

// ---------------------------------------------------------------- interstitials

AdsController::InterstitialSlot AdsController::slot(AdmobKind kind) {
    // Static, so the pointer kept in the returned slot stays valid when there is no settings
    // record. requestInterstitial checks the record before it reads the id.
    static const std::string none;
    const std::string* main = adIds ? &adIds->interstitialMainId : &none;
    const std::string* game = adIds ? &adIds->interstitialGameId : &none;
    switch (kind) {
        case AdmobKind::InterstitialMain:
            return {kind,
                    &_interstitialMain,
                    &_isInterstialMainAdAvailable,
                    main,
                    true,
                    &AdsController::HandleInterstitialMainLoaded,
                    &AdsController::HandleInterstitialMainFailedToLoad,
                    &AdsController::HandleInterstitialMainOpened,
                    &AdsController::HandleInterstitialMainClosed,
                    &AdsController::HandleInterstitialMainLeftApplication};
        case AdmobKind::InterstitialGame:
            return {kind,
                    &_interstitialGame,
                    &_isInterstialGameAdAvailable,
                    game,
                    true,
                    &AdsController::HandleInterstitialGameLoaded,
                    &AdsController::HandleInterstitialGameFailedToLoad,
                    &AdsController::HandleInterstitialGameOpened,
                    &AdsController::HandleInterstitialGameClosed,
                    &AdsController::HandleInterstitialGameLeftApplication};
        // Any kind other than main and game ends up here, which is why the kind is written out
        // instead of passed on. This slot shares the game interstitial's ad unit but has its own
        // object, flag and handlers, and it is not gated: players with ads removed can still use
        // it to earn a reward.
        default:
            return {AdmobKind::InterstitialRewarded,
                    &_interstitialRewarded,
                    &_isInterstialRewardedAdAvailable,
                    game,
                    false,
                    &AdsController::HandleInterstitialRewardedLoaded,
                    &AdsController::HandleInterstitialRewardedFailedToLoad,
                    &AdsController::HandleInterstitialRewardedOpened,
                    &AdsController::HandleInterstitialRewardedClosed,
                    &AdsController::HandleInterstitialRewardedLeftApplication};
    }
}

// Replaces the slot's ad object with a new one and starts loading it. True also covers a request
// that was skipped because it is not wanted now; false means the settings are missing or no object
// was created.
bool AdsController::requestInterstitial(const InterstitialSlot& s) {
    if (!reachable() || (s.gatedByAdsRemoved && adsRemoved())) return true;
    if (!adIds) return false;
    std::shared_ptr<AdmobInterstitial>& object = *s.object;
    if (object) object->destroy();
    object = admob().createInterstitial(*s.unitId, s.kind);
    // After a failed creation the field is empty, so show calls for this slot return false until a
    // later request succeeds.
    if (!object) return false;
    // Handlers are subscribed before loadAd, so that an event raised early in the load is not
    // missed.
    object->onAdLoaded.subscribe(guarded(s.loaded));
    object->onAdFailedToLoad.subscribe(guarded(s.failedToLoad));
    object->onAdOpening.subscribe(guarded(s.opened));
    object->onAdClosed.subscribe(guarded(s.closed));
    object->onAdLeavingApplication.subscribe(guarded(s.leftApplication));
    object->loadAd(CreateAdRequest());
    return true;
}

bool AdsController::showInterstitial(const InterstitialSlot& s) {
    if (!reachable()) return true;
    if (s.gatedByAdsRemoved && adsRemoved()) return true;
    const std::shared_ptr<AdmobInterstitial>& object = *s.object;
    if (!object) return false;
    // Both must agree: the object reports a loaded ad, and no close, failure or leaving event has
    // cleared the flag since. Otherwise this call only requests a new ad and shows nothing; once
    // the loaded event has set the flag, a later call can show it.
    if (object->isLoaded() && s.available->load()) {
        object->show();
    } else if (!requestInterstitial(s)) {
        return false;
    }
    debug("<color=green>Calling :- ShowAdMobInterstial </color>");
    return true;
}

void AdsController::RequestInterstitialMain() {
    (void)requestInterstitial(slot(AdmobKind::InterstitialMain));
}
void AdsController::RequestInterstitialGame() {
    (void)requestInterstitial(slot(AdmobKind::InterstitialGame));
}
void AdsController::RequestInterstitialRewarded() {
    (void)requestInterstitial(slot(AdmobKind::InterstitialRewarded));
}
void AdsController::Show_Admob_InterstitialMain() {
    (void)showInterstitial(slot(AdmobKind::InterstitialMain));
}
void AdsController::Show_Admob_InterstitialGame() {
    (void)showInterstitial(slot(AdmobKind::InterstitialGame));
}
void AdsController::Show_Admob_InterstitialRewarded() {
    (void)showInterstitial(slot(AdmobKind::InterstitialRewarded));
}

void AdsController::NimboVideo_Ad() {
    if (!reachable() || adsRemoved()) return;
    if (nimbo().isReady(normalplacementId)) nimbo().show(normalplacementId);
    debug("<color=green> Nimbo-Video </color>");
}

void AdsController::Nimbo_InterstitialMain_Ad() {
    if (!reachable() || adsRemoved()) return;
    // The turn is switched before anything is tried, so a call that finds no ad still uses it up.
    // Starting from 0, the first call sets 1 and tries Nimbo first, the second sets 0 and tries
    // Admob first, and the third is like the first. Calls made offline or with ads removed return
    // earlier and leave the turn unchanged.
    if (_z == 1) {
        _z = 0;
        if (!_interstitialMain) return;
        if (_interstitialMain->isLoaded())
            Show_Admob_InterstitialMain();
        else if (nimbo().isReady())
            NimboVideo_Ad();
    } else if (_z == 0) {
        _z = 1;
        if (nimbo().isReady()) {
            NimboVideo_Ad();
            return;
        }
        if (!_interstitialMain) return;
        if (_interstitialMain->isLoaded()) Show_Admob_InterstitialMain();
    }
}

// Interstitial events: only flags change here; a close asks the next per-frame step for a new
// request, so a handler running on another thread never touches an ad object.
void AdsController::HandleInterstitialMainLoaded() {
    _isInterstialMainAdAvailable = true;
}
// A failed load is not retried from here. The next show call finds the flag false and makes the
// new request.
void AdsController::HandleInterstitialMainFailedToLoad(const std::string&) {
    _isInterstialMainAdAvailable = false;
}
// Empty, but the slot needs a handler for every event it subscribes.
void AdsController::HandleInterstitialMainOpened() {}
void AdsController::HandleInterstitialMainClosed() {
    _isInterstialMainAdAvailable = false;
    requestMainAfterClose_ = true;
}
// Clears the flag without asking for a new ad; the next show call makes the request, unless a
// close event has done so first.
void AdsController::HandleInterstitialMainLeftApplication() {
    _isInterstialMainAdAvailable = false;
}
void AdsController::HandleInterstitialGameLoaded() {
    _isInterstialGameAdAvailable = true;
}
void AdsController::HandleInterstitialGameFailedToLoad(const std::string&) {
    _isInterstialGameAdAvailable = false;
}
void AdsController::HandleInterstitialGameOpened() {}
void AdsController::HandleInterstitialGameClosed() {
    _isInterstialGameAdAvailable = false;
    requestGameAfterClose_ = true;
}
void AdsController::HandleInterstitialGameLeftApplication() {
    _isInterstialGameAdAvailable = false;
}
void AdsController::HandleInterstitialRewardedLoaded() {
    _isInterstialRewardedAdAvailable = true;
}
void AdsController::HandleInterstitialRewardedFailedToLoad(const std::string&) {
    _isInterstialRewardedAdAvailable = false;
}
// Shares its mark with the rewarded video's event, so two such events before the next frame lead
// to one grant.
void AdsController::HandleInterstitialRewardedOpened() {
    _Complete = true;
}
// Closing does not take back the reward: that mark was set at opening and is handled separately in
// onFrame.
void AdsController::HandleInterstitialRewardedClosed() {
    _Skip = true;
    _isInterstialRewardedAdAvailable = false;
    requestRewardedAfterClose_ = true;
}
void AdsController::HandleInterstitialRewardedLeftApplication() {
    _isInterstialRewardedAdAvailable = false;
}

void AdsController::OnNimboAdsReady(const std::string&) {
    _isNimboAds = true;
}
void AdsController::OnNimboAdsDidError(const std::string&) {
    _isNimboAds = false;
}

// ---------------------------------------------------------------- rewarded video

bool AdsController::showAdmobRewardedStep(bool& shown) {
    shown = false;
    if (!rewardBasedVideo) return false;
    if (rewardBasedVideo->isLoaded() && _isAdmobRewardedAdAvailable) {
        rewardBasedVideo->show();
        shown = true;
    }
    return true;
}

void AdsController::ShowRewardedVideo_InterstitialAd() {
    if (!reachable()) return;
    if (nimbo().isReady(myPlacementId) && _isNimboAds) {
        // The reward for a Nimbo video comes through this callback, which calls the dispatch
        // directly instead of setting the mark that onFrame reads.
        nimbo().show(myPlacementId, {guarded(&AdsController::OnNimboAdsDidFinish)});
    } else {
        bool shown = false;
        if (!showAdmobRewardedStep(shown)) return;
        // The last fallback may only request the rewarded interstitial; in that case the player
        // sees no ad on this call.
        if (!shown && !showInterstitial(slot(AdmobKind::InterstitialRewarded))) return;
    }
    debug("<color=green> Nimbo Game + Admob Rewarded </color>");
}

// The same chain without the interstitial at its end: when neither network has a video ready,
// nothing is shown.
void AdsController::ShowRewarded_VideoAd() {
    if (!reachable()) return;
    if (nimbo().isReady(myPlacementId) && _isNimboAds) {
        nimbo().show(myPlacementId, {guarded(&AdsController::OnNimboAdsDidFinish)});
    } else {
        bool shown = false;
        if (!showAdmobRewardedStep(shown)) return;
    }
    debug("<color=green> Nimbo Game + Admob Rewarded </color>");
}

void AdsController::NimboRewarded() {
    if (!reachable()) return;
    if (nimbo().isReady(myPlacementId) && _isNimboAds)
        nimbo().show(myPlacementId, {guarded(&AdsController::OnNimboAdsDidFinish)});
    debug("<color=green> Nimbo Rewarded </color>");
}

void AdsController::ShowAdmobRewardedVideo() {
    if (!reachable()) return;
    bool shown = false;
    (void)showAdmobRewardedStep(shown);
}

bool AdsController::IsNimboRewardedVideoReady() const {
    return nimbo().isReady("rewardedVideo");
}

// Any result other than Finished grants nothing and leaves the stored reward number as it was.
void AdsController::OnNimboAdsDidFinish(NimboShowResult showResult) {
    if (showResult == NimboShowResult::Finished) OncompleteRewarded();
}

// Matches the stored number against the table, then against 7. With 4 stored, 6 and 5 do not match
// and 4 calls GiveUnlockBus2Reward. With 7 stored, no table row matches and the skip-level grant
// is used. With 0 stored, the method returns without granting.
void AdsController::OncompleteRewarded() {
    const PreferenceStore& prefs = PreferenceStore::of(engine());
    // The key is read again before every comparison, in this order.
    auto number = [&prefs] { return readIntPref(prefs, keys::RewardNumber); };
    // May be null here. It is checked only once a row matches, so reward 7 works without the
    // store's grants being registered.
    StoreRewardGrants* store = StoreRewardGrants::registered();
    using Grant = void (StoreRewardGrants::*)();
    // Member pointers keep each number beside its grant. Numbers must be unique, since the first
    // match ends the loop.
    static constexpr std::pair<int, Grant> kStoreGrants[] = {
        {6, &StoreRewardGrants::GiveUpgradeBusReward},
        {5, &StoreRewardGrants::GiveUnlockBus3Reward},
        {4, &StoreRewardGrants::GiveUnlockBus2Reward},
        {3, &StoreRewardGrants::GiveUnlockAllLevelsReward},
        {2, &StoreRewardGrants::GiveRemoveAdsReward},
        {1, &StoreRewardGrants::GiveUnlockFullGameReward},
    };
    // A grant's writes (its counter, then its unlock) are kept together or not at all.
    const auto together = PreferenceStore::of(engine()).group();
    bool granted = false;
    for (const auto& [value, grant] : kStoreGrants) {
        if (number() != value) continue;
        // The menu scene is not loaded: nothing is granted and the number stays stored.
        if (!store) return;
        (store->*grant)();
        granted = true;
        break;
    }
    // After a store grant the number is not read again, so whatever the grant did to the
    // preferences cannot set off a second reward in the same call.
    if (!granted) {
        if (number() != 7) return;
        SkipLevelRewardGrant* skip = SkipLevelRewardGrant::registered();
        if (!skip) return;
        skip->GiveSkipLevelReward();
    }
    _Complete = false;
}

// Subscribes to the SDK's shared video object and then requests the first video, in that order so
// early events are heard. Each call subscribes the handlers again, so it belongs in start-up and
// should run once. The controller does not own this object and never destroys it.
void AdsController::InitializeAdMobRewardedVideo() {
    rewardBasedVideo = &admob().rewardBasedVideo();
    rewardBasedVideo->onAdLoaded.subscribe(guarded(&AdsController::HandleRewardBasedVideoLoaded));
    rewardBasedVideo->onAdFailedToLoad.subscribe(
        guarded(&AdsController::HandleRewardBasedVideoFailedToLoad));
    rewardBasedVideo->onAdOpening.subscribe(guarded(&AdsController::HandleRewardBasedVideoOpened));
    rewardBasedVideo->onAdStarted.subscribe(guarded(&AdsController::HandleRewardBasedVideoStarted));
    rewardBasedVideo->onAdRewarded.subscribe(
        guarded(&AdsController::HandleRewardBasedVideoRewarded));
    rewardBasedVideo->onAdClosed.subscribe(guarded(&AdsController::HandleRewardBasedVideoClosed));
    rewardBasedVideo->onAdLeavingApplication.subscribe(
        guarded(&AdsController::HandleRewardBasedVideoLeftApplication));
    RequestRewardBasedVideo();
}

// The ad unit id is passed with each load, unlike the interstitials, which get theirs at creation.
// Without a connection, video object or settings it does nothing.
void AdsController::RequestRewardBasedVideo() {
    if (!reachable() || !rewardBasedVideo || !adIds) return;
    rewardBasedVideo->loadAd(CreateAdRequest(), adIds->admobRewardedVideoId);
}

// These lines are written whether or not showDebugs is set; the console holds lines written on
// another thread until the main loop's next frame.
void AdsController::HandleRewardBasedVideoLoaded() {
    engine().console().log("HandleRewardBasedVideoLoaded event received");
}
void AdsController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine().console().log("HandleRewardBasedVideoFailedToLoad event received with message: " +
                           message);
}
void AdsController::HandleRewardBasedVideoOpened() {
    engine().console().log("HandleRewardBasedVideoOpened event received");
}
void AdsController::HandleRewardBasedVideoStarted() {
    engine().console().log("HandleRewardBasedVideoStarted event received");
}
void AdsController::HandleRewardBasedVideoClosed() {
    engine().console().log("HandleRewardBasedVideoClosed event received");
}
// The network's amount and type go only into the console line, where an amount of 2.5 is written
// as 2.5. What the player gets depends on the stored reward number, which the dispatch reads in
// the next frame step.
void AdsController::HandleRewardBasedVideoRewarded(const AdReward& reward) {
    _Complete = true;
    engine().console().log("HandleRewardBasedVideoRewarded event received for " +
                           generalNumber(reward.amount) + " " + reward.type);
}
void AdsController::HandleRewardBasedVideoLeftApplication() {
    engine().console().log("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace owl
