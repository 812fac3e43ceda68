#pragma once
// The HUD's readouts while the bus is driven: the speed, the way to the next checkpoint and then
// to the finish stop, a short message when a checkpoint is passed, and the hit feedback (a red
// flash at the screen's edges and the hits gauge pulsing). It sits on the HUD's top bar, so it
// works only while the bar is shown.
#include <string>
#include <vector>

#include "core/Component.h"

namespace owl {

class SceneObject;
class Text;
class Image;
class SteeringWheel;

class DrivingHud : public ComponentOf<DrivingHud> {
  public:
    Ref<Text> speedText;
    Ref<Text> guidanceText;
    Ref<Text> checkpointMessage;
    std::vector<Ref<Image>> hitFlash;  // the edge strips
    Ref<SteeringWheel> steeringWheel;  // turned with whatever steers the bus

    void onStart() override;
    void onFrame() override;

    // How long the bus has been driven in this run: the time the HUD was shown.
    [[nodiscard]] float drivenSeconds() const noexcept { return driven_; }

    // What the guidance line says for a target `toTarget` away from a bus heading `heading`
    // (both level; +x is to the right of +z): a turn mark, what the target is, and how far.
    [[nodiscard]] static std::string guidanceLine(const std::string& what, float headingX,
                                                  float headingZ, float toX, float toZ);

  private:
    void writeSpeed();
    void writeGuidance();
    void watchCheckpoints();
    void watchHits();
    void turnWheel();
    void setFlash(bool on);

    float driven_ = 0;
    float readoutWait_ = 0;
    float messageLeft_ = 0;
    float flashLeft_ = 0;
    float pulseLeft_ = 0;
    float lastRemainingHits_ = -1;
    int lastPassed_ = -1;
    float gaugeFontSize_ = 0;
};

}  // namespace owl
