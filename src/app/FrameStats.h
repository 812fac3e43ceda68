#pragma once
// Frame times of a desktop run, for `--frame-stats` and the render benchmark.
#include <ostream>
#include <vector>

namespace owl {

class FrameStats {
  public:
    // Frames in the first second are left out: shaders compile and caches fill then.
    static constexpr double kWarmUpSeconds = 1.0;

    void add(double frameSeconds);
    // Median over whole seconds of the frames drawn in each.
    [[nodiscard]] double medianFps() const;
    [[nodiscard]] double p99Milliseconds() const;
    [[nodiscard]] std::size_t frames() const noexcept { return times_.size(); }
    void print(std::ostream& out) const;

  private:
    double elapsed_ = 0;
    std::vector<double> times_;
};

}  // namespace owl
