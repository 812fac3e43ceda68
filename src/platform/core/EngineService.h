#pragma once
// A part of the engine that the game registers with it (the preference store, physics, the ad
// networks, the driving input), found by its type. Services that run each frame are stepped at
// their stage of the frame order written in Engine.h.
namespace owl {

class SceneObject;
class Time;

// Where in the frame a service is stepped; services of one stage run in registration order.
enum class FrameStage {
    None,          // never stepped
    AfterStarts,   // after the starts of new components, before physics (the ad networks)
    FixedPhysics,  // the fixed physics steps and their queued contact callbacks
    AfterLate,     // after the late step, when the cameras are where the frame shows them
};

class EngineService {
  public:
    virtual ~EngineService() = default;
    // Once a frame at the service's stage; `realSeconds` is the frame's real duration.
    virtual void step(const Time& time, double realSeconds) {
        (void)time;
        (void)realSeconds;
    }
    // An object is about to be destroyed (physics drops its bodies).
    virtual void objectDestroyed(SceneObject& object) { (void)object; }
};

}  // namespace owl
