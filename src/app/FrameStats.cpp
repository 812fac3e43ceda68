/*
 * Gathers frame durations once the warm-up has passed and boils them down to a median rate, a 99th
 * percentile and shares when printed.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace owl {

void FrameStats::add(double frameSeconds, bool drawn, bool reduced) {
    elapsed_ += frameSeconds;
    // The frame that carries the total past the limit is already counted.
    if (elapsed_ <= kWarmUpSeconds) return;
    times_.push_back(frameSeconds);
    if (drawn) ++drawn_;
    if (drawn && reduced) ++reduced_;
}

double FrameStats::reducedShare() const noexcept {
    // Divides by every counted frame, including those that drew nothing, so a still menu lowers
    // the share.
    return times_.empty() ? 0.0
                          : static_cast<double>(reduced_) / static_cast<double>(times_.size());
}

double FrameStats::medianFps() const {
    std::vector<double> perSecond;
    double second = 0;
    int count = 0;
    // Frames are grouped until they fill a second: at 0.4 s each, three make 1.2 s and give 2.5
    // fps. An unfinished last group is used only when there is no full one.
    for (double t : times_) {
        second += t;
        ++count;
        if (second >= 1.0) {
            perSecond.push_back(count / second);
            second = 0;
            count = 0;
        }
    }
    if (perSecond.empty()) return second > 0 ? count / second : 0.0;
    std::sort(perSecond.begin(), perSecond.end());
    const std::size_t n = perSecond.size();
    return n % 2 ? perSecond[n / 2] : 0.5 * (perSecond[n / 2 - 1] + perSecond[n / 2]);
}

double FrameStats::p99Milliseconds() const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, made zero-based: 150 frames give ceil(148.5) = 149, so index 148. With no
    // frames the subtraction would wrap, hence the early return.
    const auto index =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
    return 1000.0 * sorted[std::min(index, sorted.size() - 1)];
}

void FrameStats::print(std::ostream& out, double residentMegabytes) const {
    out << std::fixed << std::setprecision(1) << "frames: " << frames() << '\n'
        << "render_fps: " << medianFps() << " fps\n"
        << "frame_time_p99_ms: " << p99Milliseconds() << " ms\n"
        << "frames_drawn: " << framesDrawn() << '\n'
        << "startup_first_frame_ms: " << firstPictureMs_ << " ms\n"
        << "half_size_share: " << 100.0 * reducedShare() << " %\n"
        << "resident_mb: " << residentMegabytes << " MB\n";
}

}  // namespace owl
