#pragma once
// Dynamic resolution: the share of the window's pixels the 3D scene is drawn at, halved when
// frames come slower than 60 per second and raised again when there is time to spare. The UI is
// always drawn at the window's full size, so text stays sharp.
namespace owl {

class RenderScale {
  public:
    static constexpr double kTargetFrame = 1.0 / 60.0;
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

    // One frame's duration; may change `scale()`.
    void add(double frameSeconds);
    [[nodiscard]] float scale() const noexcept { return scale_; }

  private:
    float scale_ = 1.0f;
    double frames_[kWindowFrames] = {};
    int count_ = 0;
    int calmWindows_ = 0;  // windows in a row with room to grow
    int holdWindows_ = 0;  // after a step down, wait this many windows before a step up
};

}  // namespace owl
