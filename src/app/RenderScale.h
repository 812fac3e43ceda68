#pragma once
// Dynamic resolution: the share of the window's pixels the 3D scene is drawn at, halved when
// frames come slower than 60 per second and raised again when there is time to spare, or when a
// try at full size, made now and then, shows that full size keeps up after all. The UI is always
// drawn at the window's full size, so text stays sharp.
namespace owl {

class RenderScale {
  public:
    static constexpr double kTargetFrame = 1.0 / 60.0;
    // Vsync holds a frame at the display's period, so "kept up" means close to it.
    static constexpr double kKeptUp = 1.08;
    // Only full and half size: the scene is then copied onto the window texel for texel or
    // each texel onto two by two pixels, which a software rasteriser does in a fraction of
    // the time a filtered stretch to any other size costs.
    static constexpr float kLowest = 0.5f;
    // Full size shades four times the pixels of half size, so half size steps back up only when
    // its frames are well under this share of the target.
    static constexpr double kRoomToGrow = 0.4;
    // Frames are judged in short windows, so a slow start is over within a fraction of a second.
    static constexpr int kWindowFrames = 10;
    // Windows in a row with room to spare before a step up, and windows after a step down before
    // one may come (at 60 frames per second, 2 s and 10 s).
    static constexpr int kCalmWindows = 12;
    static constexpr int kHoldWindows = 60;
    // Half size cannot tell whether full size would keep up when its frames are held at the
    // display's rate (vsync) or slowed by what full size also pays: windows at half size before
    // a try at full size (20 s), doubled after each try that did not keep up, up to 16 times.
    static constexpr int kFirstTryWindows = 2 * kHoldWindows;
    static constexpr int kLongestTryWindows = 16 * kFirstTryWindows;
    // A try is judged on its first frames, so one that does not keep up is a short stutter
    // rather than a window of slow frames: on the median of three, so one slow first frame does
    // not end a try that would keep up.
    static constexpr int kTryFrames = 3;
    // A frame is timed when the next one starts, and its picture is shaded and shown during the
    // frame after it: so the first frame timed after a try begins tells only of half size, and
    // the next mostly of it (its wait is for the last half-size picture). The first is left out
    // of the try's judgement, and the median of three passes over the second.
    static constexpr int kStaleFrames = 1;

    // One frame's duration; may change `scale()`.
    void add(double frameSeconds);
    [[nodiscard]] float scale() const noexcept { return scale_; }

  private:
    void stepDown();

    float scale_ = 1.0f;
    double frames_[kWindowFrames] = {};
    int count_ = 0;
    int calmWindows_ = 0;  // windows in a row with room to grow
    int holdWindows_ = 0;  // after a step down, wait this many windows before a step up
    int halfWindows_ = 0;  // windows at half size since the last step down
    int tryWindows_ = kFirstTryWindows;
    int staleFrames_ = 0;  // frames still to leave out, timed before the try's pictures showed
    bool trying_ = false;  // at full size on a try, not judged yet
};

}  // namespace owl
