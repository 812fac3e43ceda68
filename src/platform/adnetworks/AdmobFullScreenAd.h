#pragma once
// What the Admob interstitial and the Admob rewarded video have in common: a load that ends in
// a loaded or failed-to-load event, a show that opens and later closes, and the events. Events
// may be raised from another thread, so the state they touch is atomic.
#include <atomic>
#include <string>

#include "adnetworks/AdEvent.h"
#include "adnetworks/AdTypes.h"

namespace owl {

struct AdSdkContext;

class AdmobFullScreenAd {
  public:
    virtual ~AdmobFullScreenAd() = default;
    AdmobFullScreenAd(const AdmobFullScreenAd&) = delete;
    AdmobFullScreenAd& operator=(const AdmobFullScreenAd&) = delete;

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;  // the SDK's message
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    // Answers at once, without side effects.
    [[nodiscard]] bool isLoaded() const noexcept { return loaded_.load(); }
    [[nodiscard]] AdmobKind kind() const noexcept { return kind_; }
    [[nodiscard]] const std::string& unitId() const noexcept { return unitId_; }

    // --- SDK side (the back ends) ---
    [[nodiscard]] bool destroyed() const noexcept { return destroyed_; }
    [[nodiscard]] bool loadPending() const noexcept { return loadPending_; }
    [[nodiscard]] bool showing() const noexcept { return showing_.load(); }
    // Simulated: real seconds until the ad on screen plays to its end; negative when unknown.
    [[nodiscard]] double secondsLeft() const noexcept { return showing_ ? showLeft_ : -1.0; }
    // Ends the pending load: an empty message means an ad was found.
    void finishLoad(const std::string& failure);
    // Raises an event as the SDK would; safe from any thread.
    virtual void raise(AdmobEvent event);
    // Simulated back end: advances the pending load and the ad on screen.
    void simulate(double realSeconds);
    // The player closed the ad on screen before its end (desktop overlay).
    void closeEarly();

  protected:
    AdmobFullScreenAd(AdSdkContext& context, AdmobKind kind, std::string unitId);
    void startLoad();
    // Starts the show of a loaded ad; false (and nothing happens) when none is loaded.
    bool startShow();
    void markDestroyed();
    // A simulated ad that played to its end (the rewarded video grants here).
    virtual void playedToEnd() {}
    // Opening and, for the rewarded video, started.
    virtual void raiseOpened() { raise(AdmobEvent::Opening); }

    AdSdkContext& context_;
    AdmobKind kind_;
    std::string unitId_;

  private:
    std::atomic<bool> loaded_{false};
    std::atomic<bool> showing_{false};
    bool destroyed_ = false;
    bool loadPending_ = false;
    bool openingDue_ = false;
    double loadLeft_ = -1, showLeft_ = -1;
};

}  // namespace owl
