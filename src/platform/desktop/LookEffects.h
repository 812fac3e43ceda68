#pragma once
// The scene's passing touches, added over what is drawn: in rain the lights mirrored in the
// wet street, raindrops landing around the camera and the spray off the tyres; on a knock
// against an obstacle, sparks and a short flash. Each can be left out by name in OWL_LOOK_OFF
// (`reflections`, `splashes`, `spray`, `sparks`) to measure what it costs. What to draw is chosen
// in `prepare` without GL.
#include <glm/mat4x4.hpp>
#include <memory>

#include "desktop/GlMesh.h"
#include "desktop/GlProgram.h"
#include "render/LookPart.h"
#include "render/RainSplashes.h"
#include "render/SparkBursts.h"
#include "render/WetReflections.h"
#include "render/WheelSpray.h"

namespace owl {
class Engine;
struct CameraView;
}  // namespace owl

namespace owl::desktop {

class LookEffects {
  public:
    explicit LookEffects(LookParts off);

    // Takes the frame's strikes, moves the sparks on in game time and lays out everything.
    void prepare(const Engine& engine, const CameraView& view, float wetness);
    // The flashes of the knocks join the frame's moving lights, so they light the bus, the
    // street and the fronts around them.
    void addFlashLights(LightPicker& lights) const;
    // Over the drawn scene, depth-tested against it without writing depth.
    void draw(const glm::mat4& viewProj, const Vec3& eye, float fogDensity, int& drawCalls);

  private:
    void drawList(GlProgram& program, const std::vector<ShapeInstance>& instances,
                  const glm::mat4& viewProj, const Vec3& eye, float fogDensity, int& drawCalls);

    // In rain, lets the wheels near `eye` throw spray as they roll.
    void followWheels(const Engine& engine, const Vec3& eye, float wetness, float seconds);

    bool reflectionsOn_, splashesOn_, sprayOn_, sparksOn_;
    GlProgram streak_, ring_, spark_, glow_;
    std::unique_ptr<GlMesh> square_;
    WetReflections reflections_;
    RainSplashes splashes_;
    SparkBursts sparks_;
    WheelSpray spray_;
    double lastGameTime_ = -1;
};

}  // namespace owl::desktop
