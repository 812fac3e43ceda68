#pragma once
// What both ad SDK stand-ins share: the trace they report calls to, the device's network, the
// settings of the back end and the simulation's own random numbers.
#include <string>

#include "adnetworks/AdNetworkSettings.h"
#include "adnetworks/AdTypes.h"
#include "core/Random.h"

namespace owl {

class Application;
class Trace;

struct AdSdkContext {
    Trace& trace;
    Application& app;
    AdNetworkSettings settings;
    Random random;

    [[nodiscard]] bool simulated() const noexcept {
        return settings.backend == AdBackend::Simulated;
    }
    [[nodiscard]] SimulatedAd admobAd(AdmobKind kind) const;
    [[nodiscard]] SimulatedAd nimboAd(const std::string& placement) const;
    // A simulated load's outcome: empty when an ad was found, else the failure message.
    [[nodiscard]] std::string drawLoadOutcome(const SimulatedAd& ad);
};

}  // namespace owl
