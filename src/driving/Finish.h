#pragma once
// A level's finish: the bus driving in stores the level as completed, unlocks the next one and
// plays the win cinematic at the bus stop. Its first child is the parking point.
#include "core/Component.h"

namespace owl {

class Finish : public ComponentOf<Finish> {
  public:
    Finish() = default;
    explicit Finish(SceneObject* cameras) : cutSceneCameras(cameras) {}

    void onTrigger(SceneObject& other) override;
    TimedRoutine LaunchCinematic();
    // What the passengers do at the stop when a level of that index is won: levels take turns,
    // passengers board on the first of every three and get off on the second.
    enum class AtTheStop { Board, GetOff, Nothing };
    [[nodiscard]] static AtTheStop atTheStop(int level) noexcept;
    [[nodiscard]] bool entered() const noexcept { return entered_; }

  private:
    ObjectRef cutSceneCameras;  // inactive until the cinematic
    // The bus's colliders can enter more than once while it is parked; the level is won once.
    bool entered_ = false;
};

}  // namespace owl
