#pragma once
// How the ad networks behave: which back end answers them, and the simulated networks' fill,
// latency, failures and ad lengths per network and kind (read from assets/ads.json).
#include <map>
#include <string>

namespace owl {

enum class AdBackend {
    Scripted,   // loads, readiness and events come from scenario commands
    Simulated,  // loads finish after a latency, shown ads play and close by themselves
};

// One kind of ad (an Admob kind, or a Nimbo placement) on the simulated network.
struct SimulatedAd {
    double fillRate = 1.0;     // chance that a load that did not fail finds an ad
    double loadSeconds = 1.0;  // real seconds a load (or a Nimbo placement's refill) takes
    double failureRate = 0.0;  // chance that a load fails outright
    double showSeconds = 5.0;  // real seconds a shown ad plays before it closes
};

struct AdNetworkSettings {
    AdBackend backend = AdBackend::Scripted;
    std::map<std::string, SimulatedAd> admob;  // by kind name ("interstitialMain", ...)
    std::map<std::string, SimulatedAd> nimbo;  // by placement; "default" is the default one
    std::string rewardType = "coins";          // what the Admob rewarded event carries
    double rewardAmount = 1;
};

}  // namespace owl
