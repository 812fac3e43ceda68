#pragma once
// Which camera the view is drawn from: the active camera with the highest priority, the one
// switched on last among equals. Remembers since when each camera has been on.
#include <vector>

namespace owl {

class Camera;
class Engine;

class CameraChoice {
  public:
    // The winning camera this frame, `now` in real seconds; null when none is active.
    const Camera* update(const Engine& engine, double now);

  private:
    struct Seen {
        const Camera* camera;
        double activeSince;
    };
    std::vector<Seen> seen_;
    std::vector<Seen> nowActive_;  // kept between frames, so a frame's choice allocates nothing
};

}  // namespace owl
