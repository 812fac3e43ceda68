#pragma once
// The two ad networks of a run behind one engine service: the Admob and Nimbo SDK stand-ins,
// the back end that answers them, and the answers a scenario script gives the scripted one.
#include <memory>
#include <optional>
#include <string>

#include "adnetworks/AdNetworkSettings.h"
#include "adnetworks/AdmobSdk.h"
#include "adnetworks/NimboSdk.h"
#include "core/EngineService.h"

namespace owl {

class Application;
class Engine;
class Time;
class Trace;

// What the networks have on screen now, for the desktop's sample overlays.
struct AdsOnScreen {
    struct FullScreen {
        std::string network;  // "Admob" or "Nimbo"
        std::string kind;     // the Admob kind or the Nimbo placement
        bool rewarded = false;
        double secondsLeft = -1;  // negative when the back end does not say
    };
    bool nimboBanner = false;               // the small banner, top centre
    std::optional<AdPosition> admobBanner;  // the medium rectangle, where it is configured
    std::optional<FullScreen> fullScreen;   // an interstitial or rewarded video
};

class AdNetworks : public EngineService {
  public:
    // The networks the game registered with the engine before its first scene.
    [[nodiscard]] static AdNetworks& of(const Engine& engine) noexcept;

    AdNetworks(Trace& trace, Application& app, AdNetworkSettings settings, std::uint64_t seed);
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;
    ~AdNetworks() override;

    [[nodiscard]] AdmobSdk& admob() noexcept { return *admob_; }
    [[nodiscard]] NimboSdk& nimbo() noexcept { return *nimbo_; }
    [[nodiscard]] AdBackend backend() const noexcept;

    // Main loop, once a frame before the components' steps: completions, simulated loads and
    // the ads on screen.
    void step(const Time& time, double realSeconds) override;

    // --- Scripted back end; each returns an error text, empty when done ---
    // Answers the pending load of that Admob kind.
    std::string answerAdmobLoad(AdmobKind kind, bool ok);
    // Raises an event on the newest ad of that kind, from a new thread when asked (joined
    // before this returns).
    std::string raiseAdmobEvent(AdmobKind kind, AdmobEvent event, bool fromOtherThread);
    void setNimboReady(const std::string& placement, bool ready);
    // Answers the Nimbo show under way.
    std::string answerNimboShow(NimboShowResult result);

    // The player closed the ad on screen before its end (desktop overlay): an Admob ad closes
    // without its reward, a Nimbo show ends as skipped. False when no ad is on screen.
    bool closeShowingAd();
    [[nodiscard]] AdsOnScreen onScreen() const;

  private:
    std::unique_ptr<AdSdkContext> context_;
    std::unique_ptr<AdmobSdk> admob_;
    std::unique_ptr<NimboSdk> nimbo_;
};

}  // namespace owl
