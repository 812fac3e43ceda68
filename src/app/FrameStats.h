#pragma once
// Frame times of a desktop run, for `--frame-stats` and the render benchmark.
#include <ostream>
#include <vector>

namespace owl {

class FrameStats {
  public:
    // Frames in the first second are left out: shaders compile and caches fill then.
    static constexpr double kWarmUpSeconds = 1.0;

    // A frame of the game; `drawn` when it drew a new picture (a still menu draws none),
    // `reduced` when that picture's scene was drawn below the window's full size.
    void add(double frameSeconds, bool drawn = true, bool reduced = false);
    // The first picture reached the screen this long after launch.
    void setFirstPicture(double millisecondsSinceLaunch) {
        firstPictureMs_ = millisecondsSinceLaunch;
    }
    // Median over whole seconds of the frames drawn in each.
    [[nodiscard]] double medianFps() const;
    [[nodiscard]] double p99Milliseconds() const;
    // The share (0..1) of the frames counted whose scene was drawn below full size.
    [[nodiscard]] double reducedShare() const noexcept;
    [[nodiscard]] std::size_t frames() const noexcept { return times_.size(); }
    [[nodiscard]] std::size_t framesDrawn() const noexcept { return drawn_; }
    // `residentMegabytes`: the process's resident size at the end, printed as it is given.
    void print(std::ostream& out, double residentMegabytes) const;

  private:
    double elapsed_ = 0;
    std::vector<double> times_;
    std::size_t drawn_ = 0;
    double firstPictureMs_ = 0;
    std::size_t reduced_ = 0;
};

}  // namespace owl
