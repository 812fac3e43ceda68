#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/GameplayManager.h"
#include "driving/MoverCrowd.h"
#include "driving/PathMover.h"
#include "physics/DrivingInput.h"
#include "physics/VehicleController.h"
#include "scenes/LevelCatalog.h"

namespace owl {

namespace {

constexpr float kCruise = 16.0f;        // m/s on a clear street (about 58 km/h)
constexpr float kLateralGrip = 2.0f;    // m/s^2 a bus full of people takes in a bend
constexpr float kComfortBrake = 2.2f;   // m/s^2 planned deceleration
constexpr float kSlowest = 3.5f;        // m/s through the tightest corner
constexpr float kPlanAhead = 60.0f;     // metres of route the speed plan looks at
constexpr float kKeepBack = 5.0f;       // metres left in front of something in the way
constexpr float kLaneHalfWidth = 2.8f;  // metres either side of the bus's way that are in it
constexpr float kStuckAfter = 6.0f;     // seconds without moving before asking for a respawn
constexpr float kAimAlongBus = 0.7f;    // where the aim point sits, rear axle 0 to front end 1
constexpr float kMostAim = 1.3f;        // radians: a target behind is turned towards, not chased

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

Autopilot::Autopilot(Engine& engine, std::shared_ptr<const LevelCatalog> levels)
    : engine_(engine), levels_(std::move(levels)) {}

void Autopilot::setDriving(bool on) {
    if (driving_ && !on) drivingInput(engine_) = DrivingInput{};
    driving_ = on;
}

void Autopilot::startRun(SceneObject& bus) {
    bus_ = &bus;
    const GameplayManager& manager = *GameplayManager::instance;
    const auto level = static_cast<std::size_t>(manager.currentLevel);
    route_ = level < levels_->levels.size() ? levels_->levels[level].route : std::vector<Vec3>{};
    place_ = {};
    stuckFor_ = 0.0f;
}

Autopilot::RoutePlace Autopilot::placeOf(const Vec3& at, std::size_t from, bool anywhere) const {
    RoutePlace place{from, 0.0f};
    if (route_.size() < 2) return place;
    const std::size_t last = route_.size() - 2;
    // Onwards from the leg it was on, so a route that crosses itself is not taken back.
    const std::size_t first = anywhere ? 0 : std::min(from, last);
    const std::size_t to = anywhere ? last : std::min(last, from + 6);
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = first; i <= to; ++i) {
        const Vec2 a(route_[i].x, route_[i].z), b(route_[i + 1].x, route_[i + 1].z);
        const Vec2 p(at.x, at.z);
        const float length = glm::length(b - a);
        const float t =
            length > 0 ? std::clamp(glm::dot(p - a, b - a) / (length * length), 0.0f, 1.0f) : 0;
        const float d = glm::length(a + (b - a) * t - p);
        // A later leg wins a tie: at a corner the bus is on the leg it turns into.
        if (d <= best + 0.01f) {
            best = d;
            place = {i, t * length};
        }
    }
    return place;
}

Vec3 Autopilot::pointAhead(const RoutePlace& place, float distance) const {
    std::size_t i = place.segment;
    float left = place.along + distance;
    while (i + 1 < route_.size()) {
        const float length = flatDistance(route_[i], route_[i + 1]);
        if (left <= length || i + 2 == route_.size()) {
            const Vec3 way = route_[i + 1] - route_[i];
            return route_[i] + (length > 0 ? way * (left / length) : Vec3(0.0f));
        }
        left -= length;
        ++i;
    }
    return route_.back();
}

float Autopilot::plannedSpeed() const {
    float limit = kCruise;
    float ahead = -place_.along;
    for (std::size_t i = place_.segment; i + 2 < route_.size() && ahead < kPlanAhead; ++i) {
        const Vec3 in = route_[i + 1] - route_[i], out = route_[i + 2] - route_[i + 1];
        const float lin = glm::length(Vec2(in.x, in.z)), lout = glm::length(Vec2(out.x, out.z));
        ahead += lin;
        if (lin < 1e-3f || lout < 1e-3f) continue;
        const float cosTurn =
            std::clamp(glm::dot(Vec2(in.x, in.z), Vec2(out.x, out.z)) / (lin * lout), -1.0f, 1.0f);
        const float curvature = std::acos(cosTurn) / ((lin + lout) * 0.5f);
        const float corner =
            curvature > 1e-4f ? std::max(kSlowest, std::sqrt(kLateralGrip / curvature)) : kCruise;
        limit = std::min(limit,
                         std::sqrt(corner * corner + 2.0f * kComfortBrake * std::max(0.0f, ahead)));
    }
    // The finish: drive into it at a walking pace.
    const float toEnd = flatDistance(bus_->position(), route_.back());
    return std::min(limit, std::sqrt(16.0f + 2.0f * kComfortBrake * toEnd));
}

float Autopilot::clearance(const Vec3& front, const Vec3& heading, float reach) const {
    float nearest = std::numeric_limits<float>::max();
    const MoverCrowd* crowd = MoverCrowd::instance;
    if (!crowd) return nearest;
    const Vec3 across(heading.z, 0.0f, -heading.x);
    // Only the movers about the stretch ahead are looked at; of those, where a mover is comes
    // first: it is kept in the crowd, while its object is elsewhere in memory.
    const float half = reach * 0.5f;
    crowd->forEachNear(front + heading * half, half + kLaneHalfWidth,
                       [&](const PathMover& mover, const Vec3& at) {
                           const Vec3 offset = at - front;
                           const float forward = glm::dot(offset, heading);
                           if (!(forward > 0.0f && forward < reach &&
                                 std::abs(glm::dot(offset, across)) < kLaneHalfWidth))
                               return;
                           const SceneObject& object = mover.object();
                           if (!object.destroying() && object.activeInHierarchy())
                               nearest = std::min(nearest, forward);
                       });
    return nearest;
}

bool Autopilot::beforeFrame() {
    if (!driving_) return false;
    ++framesDriven_;
    lastWritten_.reset();
    GameplayManager* manager = GameplayManager::instance;
    SceneObject* bus = manager ? manager->spawnedBus : nullptr;
    auto* vehicle = bus ? bus->getComponent<VehicleController>() : nullptr;
    DrivingInput& input = drivingInput(engine_);
    // Only while the player could drive: the on-screen controls are shown.
    if (!vehicle || !manager->controllerButtons ||
        !manager->controllerButtons->activeInHierarchy() || !vehicle->canControl) {
        input = DrivingInput{};
        lastWritten_ = input;
        return false;
    }
    if (bus != bus_) startRun(*bus);
    if (route_.size() < 2) return false;

    const VehicleDefinition& d = vehicle->definition;
    const Vec3 heading = glm::normalize(Vec3(bus->forward().x, 0.0f, bus->forward().z));
    const Vec3 rear = bus->position() + heading * d.rearAxle;
    place_ = placeOf(rear, place_.segment, false);
    if (flatDistance(pointAhead(place_, 0.0f), rear) > 12.0f)
        place_ = placeOf(rear, 0, true);  // respawned
    const float speed = vehicle->speedKmh() / 3.6f;

    // The aim point, most of the way from the rear axle to the front, is steered at the route a
    // look-ahead further on. Aiming the rear axle let a long bus's front swing wide out of a
    // chicane into a bollard; aiming the very front lets the rear cut in. For a point `r` ahead
    // of the rear axle, the wheel angle that sends it towards the target is
    // atan(wheelbase * tan(alpha) / r).
    const float wheelbase = d.frontAxle - d.rearAxle;
    const float r = std::max(1.0f, kAimAlongBus * (d.size.z * 0.5f - d.rearAxle));
    const Vec3 aim = rear + heading * r;
    const float lookAhead = std::clamp(6.0f + 0.55f * std::abs(speed), 3.0f, 20.0f);
    const Vec3 target = pointAhead(placeOf(aim, place_.segment, false), lookAhead);
    const Vec3 toTarget = target - aim;
    const float alpha = std::clamp(std::atan2(heading.z * toTarget.x - heading.x * toTarget.z,
                                              heading.x * toTarget.x + heading.z * toTarget.z),
                                   -kMostAim, kMostAim);
    const float wheelAngle = std::atan(wheelbase * std::tan(alpha) / r);
    const float reach = std::clamp(std::abs(speed) / (d.topSpeedKmh / 3.6f), 0.0f, 1.0f);
    const float maxSteer =
        glm::radians(d.maxSteerDegrees + (d.steerDegreesAtTopSpeed - d.maxSteerDegrees) * reach);
    input.steer = std::clamp(wheelAngle / maxSteer, -1.0f, 1.0f);

    float wanted = plannedSpeed();
    const Vec3 front = bus->position() + heading * (d.size.z * 0.5f);
    const float stopping = speed * speed / (2.0f * kComfortBrake);
    const float gap = clearance(front, heading, kKeepBack + stopping + 8.0f);
    const bool blocked = gap < std::numeric_limits<float>::max();
    if (blocked) wanted = std::min(wanted, std::max(0.0f, (gap - kKeepBack) * 0.6f));

    const float error = wanted - speed;
    if (wanted < 0.3f && speed < 0.5f)
        input.throttle = 0.0f;  // held, not pulled back: that would engage reverse
    else if (error > 0.0f)
        input.throttle = std::clamp(0.35f + 0.35f * error, 0.0f, 1.0f);
    else if (error < -0.6f)
        input.throttle = std::clamp(0.35f * error, -1.0f, 0.0f);
    else
        input.throttle = 0.0f;
    input.brake = false;
    lastWritten_ = input;

    stuckFor_ = !blocked && wanted > 2.0f && std::abs(speed) < 0.3f
                    ? stuckFor_ + engine_.time().deltaTime()
                    : 0.0f;
    if (stuckFor_ >= kStuckAfter) {
        stuckFor_ = 0.0f;
        return true;
    }
    return false;
}

}  // namespace owl
