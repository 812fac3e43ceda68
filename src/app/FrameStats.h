#pragma once
// Frame times of a desktop run, for `--frame-stats` and the render benchmark.
#include <ostream>
#include <vector>

namespace owl {

class FrameStats {
  public:
    // Frames in the first second are left out: shaders compile and caches fill then.
    static constexpr double kWarmUpSeconds = 1.0;

    // A frame of the game; `drawn` when it drew a new picture (a still menu draws none).
    void add(double frameSeconds, bool drawn = true);
    // The first picture reached the screen this long after launch.
    void setFirstPicture(double millisecondsSinceLaunch) {
        firstPictureMs_ = millisecondsSinceLaunch;
    }
    // Median over whole seconds of the frames drawn in each.
    [[nodiscard]] double medianFps() const;
    [[nodiscard]] double p99Milliseconds() const;
    [[nodiscard]] std::size_t frames() const noexcept { return times_.size(); }
    [[nodiscard]] std::size_t framesDrawn() const noexcept { return drawn_; }
    void print(std::ostream& out) const;

  private:
    double elapsed_ = 0;
    std::vector<double> times_;
    std::size_t drawn_ = 0;
    double firstPictureMs_ = 0;
};

}  // namespace owl
