#pragma once
// The ghost of the level's best run: an outline of the bus that drives the best run's path at
// its own pace (by the time driven, as the HUD counts it), with no body and no collider, so it
// passes through the player's bus and everything else. At each checkpoint the player passes,
// its readout says how far ahead of or behind the best run the player is.
#include <string>
#include <vector>

#include "core/Component.h"

namespace owl {

class Text;

struct GhostPath {
    struct Pose {
        float x = 0, y = 0, z = 0;
        float yaw = 0;  // radians about +y; 0 faces +z
    };
    std::vector<Pose> poses;  // `perSecond` a second of driving, from the start
    int perSecond = 10;
    std::vector<float> checkpointTimes;  // time driven at each checkpoint of the best run
};

class GhostBus : public ComponentOf<GhostBus> {
  public:
    GhostPath path;
    Ref<Text> readout;  // on the HUD's top bar, shown for a while after each checkpoint
    static constexpr float kReadoutSeconds = 3.0f;

    void onFrame() override;

    // The readout's line for a checkpoint passed `seconds` later than the best run (earlier
    // when negative).
    [[nodiscard]] static std::string readoutLine(float seconds);
    // Where the best run's bus stood after `driven` seconds.
    [[nodiscard]] static GhostPath::Pose poseAt(const GhostPath& path, float driven);

  private:
    void buildOutline();
    void watchCheckpoints(float driven);

    bool built_ = false;
    int passed_ = -1;
    float readoutLeft_ = 0;
};

}  // namespace owl
