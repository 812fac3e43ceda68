#pragma once
// The Nimbo network's SDK as the game sees it: initialise with a game id, readiness of a
// placement (or of the default placement), show a placement with or without a result
// callback, and the banner.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "adnetworks/AdTypes.h"

namespace owl {

struct AdSdkContext;

class NimboSdk {
  public:
    struct ShowOptions {
        std::function<void(NimboShowResult)> resultCallback;
    };
    // The name scripts and ads.json give the SDK's default placement.
    static constexpr std::string_view kDefaultPlacement = "default";

    explicit NimboSdk(AdSdkContext& context) : context_(context) {}

    void initialize(const std::string& gameId, bool testMode = false);
    [[nodiscard]] bool initialized() const noexcept { return initialized_; }
    // Answer at once, without side effects; false before initialisation.
    [[nodiscard]] bool isReady(std::string_view placement) const;
    [[nodiscard]] bool isReady() const { return isReady(kDefaultPlacement); }
    void show(const std::string& placement);
    void show(const std::string& placement, ShowOptions options);

    void bannerSetPosition(NimboBannerPosition position);
    void bannerShow(const std::string& placement);
    // Hides the banner without destroying it.
    void bannerHide();
    [[nodiscard]] bool bannerVisible() const noexcept { return bannerVisible_; }

    // --- Back ends ---
    void simulate(double realSeconds);
    // Scripted readiness of a placement.
    void setReady(const std::string& placement, bool ready) {
        placements_[placement].ready = ready;
    }
    [[nodiscard]] bool showUnderWay() const noexcept { return showing_; }
    [[nodiscard]] const std::string& showingPlacement() const noexcept { return showPlacement_; }
    // Simulated: real seconds until the show under way ends; negative when unknown.
    [[nodiscard]] double showSecondsLeft() const noexcept {
        return showing_ && !failDue_ ? showLeft_ : -1.0;
    }
    // The show under way reports its outcome: a rewarded show.
    [[nodiscard]] bool showRewarded() const noexcept {
        return showing_ && showCallback_ != nullptr;
    }
    // Ends the show under way with this outcome (the result callback runs); false if none.
    bool finishShow(NimboShowResult result);

  private:
    struct Placement {
        bool ready = false;
        double refillLeft = -1;  // simulated: seconds until the next fill attempt
    };
    void startShow(const std::string& placement, std::function<void(NimboShowResult)> callback);
    void traceCall(std::string_view op, std::string_view placement);

    AdSdkContext& context_;
    bool initialized_ = false;
    bool bannerVisible_ = false;
    std::map<std::string, Placement, std::less<>> placements_;
    bool showing_ = false;
    bool failDue_ = false;
    double showLeft_ = -1;
    std::string showPlacement_;
    std::function<void(NimboShowResult)> showCallback_;
};

}  // namespace owl
