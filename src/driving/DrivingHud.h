#pragma once
// The HUD's readouts while the bus is driven: the speed, the way to the next checkpoint and then
// to the finish stop (a line of text, an arrow turned as the bus turns, and the minimap of the
// route with the bus on it), a short message when a checkpoint is passed, and the hit feedback
// (a red flash at the screen's edges, a short shake of the view and the hits gauge pulsing). It
// sits on the HUD's top bar, so it works only while the bar is shown.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace owl {

class SceneObject;
class Text;
class Icon;
class Image;
class RouteMap;
class SteeringWheel;

class DrivingHud final : public ComponentOf<DrivingHud> {
  public:
    Ref<Text> speedText;
    Ref<Text> guidanceText;
    Ref<Text> checkpointMessage;
    std::vector<Ref<Image>> hitFlash;  // the edge strips
    Ref<SteeringWheel> steeringWheel;  // turned with whatever steers the bus
    Ref<Icon> hitsIcon;                // beside the gauge; pulses red with it
    Ref<Icon> guidanceArrow;
    Ref<RouteMap> minimap;
    std::vector<std::vector<Vec3>> levelRoutes;  // each level's route, for the minimap

    void onStart() override;
    void onFrame() override;

    // How long the bus has been driven in this run: the time the HUD was shown.
    [[nodiscard]] float drivenSeconds() const noexcept { return driven_; }
    // The passengers waiting at the level's stop when the bus set off.
    [[nodiscard]] int passengersWaiting() const noexcept { return waiting_; }

    // What the guidance line says for a target `toTarget` away from a bus heading `heading`
    // (both level; +x is to the right of +z): a turn mark, what the target is, and how far.
    [[nodiscard]] static std::string guidanceLine(const std::string& what, float headingX,
                                                  float headingZ, float toX, float toZ);
    // The turn to a target `to` away from a bus heading `heading` (level vectors): degrees,
    // positive to the right, within +-180.
    [[nodiscard]] static float turnDegrees(Vec2 heading, Vec2 to);
    // The view's offset `left` seconds before a shake of `seconds` ends: a quick shudder that
    // dies away, no wider than `reach` metres.
    [[nodiscard]] static Vec3 shakeAt(float left, float seconds, float reach);

  private:
    // The next checkpoint (its number of `count`, from 1), or the finish stop (number 0).
    struct Target {
        const SceneObject* object = nullptr;
        int number = 0, count = 0;
    };
    [[nodiscard]] Target nextTarget() const;
    void pointArrow();
    void drawMap();
    void shakeView(float dt);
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
    float shakeLeft_ = 0;
    int waiting_ = 0;
    bool mapDrawn_ = false;
    float lastRemainingHits_ = -1;
    int lastPassed_ = -1;
    float gaugeFontSize_ = 0;
};

}  // namespace owl
