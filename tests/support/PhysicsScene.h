#pragma once
// A physics test world: flat ground, a bus on it, anything else a test adds, and helpers to
// drive it fixed step by fixed step.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "physics/BoxCollider.h"
#include "physics/DrivingInput.h"
#include "physics/PhysicsWorld.h"
#include "physics/VehicleController.h"
#include "shell/GameTags.h"
#include "support/TestEngine.h"

namespace owl::test {

// Counts the contacts its object hears, by the other object's tag.
class ContactLog : public ComponentOf<ContactLog> {
  public:
    void onCollision(SceneObject& other) override { collisions.push_back(other.tag()); }
    void onTrigger(SceneObject& other) override { triggers.push_back(other.tag()); }
    [[nodiscard]] static int count(const std::vector<std::string>& tags, const std::string& tag) {
        return static_cast<int>(std::count(tags.begin(), tags.end(), tag));
    }
    std::vector<std::string> collisions, triggers;
};

inline SceneObject& addBox(Engine& e, const std::string& name, const Vec3& position,
                           const Vec3& size, bool trigger = false) {
    SceneObject& box = e.createObject(name);
    box.setLocalPosition(position);
    box.addComponent<BoxCollider>(size, trigger);
    return box;
}

struct PhysicsScene {
    explicit PhysicsScene(std::function<void(Engine&)> extra = {}, VehicleDefinition bus = {})
        : engine({{0, [this, extra, bus](Engine& e) {
                       addBox(e, "Ground", Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000));
                       this->bus = &e.createObject("Bus");
                       vehicle = &VehicleController::assemble(*this->bus, bus, tag::bus());
                       if (extra) extra(e);
                   }}}) {
        PhysicsWorld::install(*engine);
        engine->startScene(0);
    }
    PhysicsWorld& world() { return *PhysicsWorld::of(*engine); }
    void drive(float throttle, float steer, double seconds, bool brake = false) {
        drivingInput(*engine) = DrivingInput{throttle, steer, brake};
        engine.seconds(seconds);
        drivingInput(*engine) = DrivingInput{};
    }
    // Seconds of full throttle until the bus reaches `kmh` (or `limit` when it never does).
    double secondsTo(float kmh, double limit) {
        drivingInput(*engine).throttle = 1.0f;
        const double start = engine->time().gameTime();
        while (vehicle->speedKmh() < kmh && engine->time().gameTime() - start < limit)
            engine->frame();
        drivingInput(*engine) = DrivingInput{};
        return engine->time().gameTime() - start;
    }

    TestEngine engine;
    SceneObject* bus = nullptr;
    VehicleController* vehicle = nullptr;
};

}  // namespace owl::test
