#pragma once
// Dynamic resolution: the share of the window's pixels the 3D scene is drawn at, lowered when
// frames come slower than 60 per second and raised again when there is time to spare. The UI is
// always drawn at the window's full size, so text stays sharp.
namespace owl {

class RenderScale {
public:
    static constexpr double kTargetFrame = 1.0 / 60.0;
    static constexpr float kLowest = 0.5f, kStep = 0.1f;
    // Drawing off screen at all costs a fixed upscale (about 4-5 ms on two software cores), so a
    // small step below full size loses time: the first step down goes straight here, and the
    // way back up from here goes straight to full size.
    static constexpr float kFirstStep = 0.7f;
    static constexpr int kWindowFrames = 30;

    // One frame's duration; may change `scale()`.
    void add(double frameSeconds);
    [[nodiscard]] float scale() const noexcept { return scale_; }

private:
    float scale_ = 1.0f;
    double sum_ = 0;
    int frames_ = 0;
    int calmWindows_ = 0;   // windows in a row that kept up
    int holdWindows_ = 0;   // after a step up failed, wait this many windows before another
};

}  // namespace owl
