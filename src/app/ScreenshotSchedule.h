#pragma once
// When `--screenshots` takes a picture: shortly after each scene load (once it has drawn
// itself), when a panel has finished sliding in ("Menu On"), and every 5 s of real time. Kept
// apart from the GL capture so the rules are tested headless.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace owl {

class Engine;

class ScreenshotSchedule {
  public:
    static constexpr double kPeriodSeconds = 5.0;
    static constexpr double kSettleSeconds = 0.5;

    // Called after each frame; the names of the pictures due now (usually none).
    std::vector<std::string> due(Engine& engine);

  private:
    struct Pending {
        double at;
        std::string reason;
    };
    std::vector<Pending> pending_;
    int lastScene_ = -1;
    double lastSceneTime_ = 0;
    std::map<const void*, double> panelsSeen_;  // animator -> start of the state last seen
    double nextPeriodic_ = kPeriodSeconds;
    int taken_ = 0;
};

}  // namespace owl
