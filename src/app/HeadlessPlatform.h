#pragma once
// The platform of tests, scenarios, the autopilot and benchmarks: no devices, nothing drawn or
// heard, and every frame one step of the engine's virtual clock.
#include "app/Platform.h"

namespace owl {

class HeadlessPlatform : public Platform {
  public:
    [[nodiscard]] PlayerInput pollInput() override { return {}; }
    [[nodiscard]] std::optional<double> frameSeconds() override { return std::nullopt; }
    void mixAudio() override {}
    void present() override {}
    bool requestScreenshot(const std::string& name, std::string& reason) override;
};

}  // namespace owl
