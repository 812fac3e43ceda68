#pragma once
// A player stand-in at the wheel: follows the level's route (start, checkpoints, finish) along
// the streets by writing the driving input, as the keyboard or the on-screen controls would.
// It steers by aiming a point well forward on the bus at the route a little further on; the
// speed is planned from the bends ahead, and the bus slows and waits for cars and people in its
// way. It drives only while the on-screen controls are shown, reads the scene and the level
// data, and changes no game state itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"
#include "physics/DrivingInput.h"

namespace owl {

class Engine;
class SceneObject;
struct LevelCatalog;

class Autopilot {
  public:
    Autopilot(Engine& engine, std::shared_ptr<const LevelCatalog> levels);

    void setDriving(bool on);
    [[nodiscard]] bool driving() const noexcept { return driving_; }
    // Before every frame: writes the driving input while driving. True when it asks the player's
    // respawn button to be pressed (the bus is stuck).
    bool beforeFrame();
    // How many frames it has driven so far (a replay notes when it takes and leaves the wheel),
    // and the driving input it wrote in the last of them, if it wrote one.
    [[nodiscard]] std::uint64_t framesDriven() const noexcept { return framesDriven_; }
    [[nodiscard]] const std::optional<DrivingInput>& lastWritten() const noexcept {
        return lastWritten_;
    }

  private:
    // A place on the route: a leg and the metres along it.
    struct RoutePlace {
        std::size_t segment = 0;
        float along = 0.0f;
    };
    void startRun(SceneObject& bus);
    // The place on the route nearest `at`: on the legs from `from` onwards, or anywhere.
    [[nodiscard]] RoutePlace placeOf(const Vec3& at, std::size_t from, bool anywhere) const;
    [[nodiscard]] Vec3 pointAhead(const RoutePlace& place, float distance) const;
    [[nodiscard]] float plannedSpeed() const;
    [[nodiscard]] float clearance(const Vec3& front, const Vec3& heading, float reach) const;

    Engine& engine_;
    std::shared_ptr<const LevelCatalog> levels_;
    bool driving_ = false;
    // The bus of the run being driven. A reference, not an address: the next level's bus may be
    // built where the last one's memory was, and must still start a run of its own.
    ObjectRef bus_;
    std::vector<Vec3> route_;
    RoutePlace place_;  // where the bus's rear axle is on the route
    float stuckFor_ = 0.0f;
    std::uint64_t framesDriven_ = 0;
    std::optional<DrivingInput> lastWritten_;
};

}  // namespace owl
