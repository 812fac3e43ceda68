#include "driving/MoverCrowd.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/Bus.h"
#include "driving/PathMover.h"
#include "physics/PhysicsBody.h"

namespace owl {

namespace {

constexpr float kHalfWidth = 2.0f;
// The bus is long: anything of it in the lane ahead counts, not only its middle; but a bus
// passing in the other lane, 7 m across, is no reason to stop.
constexpr float kBusHalfLength = 7.5f;
constexpr float kBusHalfWidth = 1.3f;
constexpr int kBusSamples = 7;
// A look for other movers reaches this far beyond the lane ahead: what it finds (or the lack
// of anything) tells how long the mover need not look again.
constexpr float kLookMargin = 8.0f;

// The lane ahead (`yieldDistance` long, kHalfWidth either side) lies within this distance of
// its middle, half its length ahead of the mover, with room for rounding.
float laneReach(float yieldDistance) {
    const float half = 0.5f * yieldDistance;
    return std::sqrt(half * half + kHalfWidth * kHalfWidth) + 0.05f;
}

}  // namespace

MoverCrowd::~MoverCrowd() {
    onDestroyed();
}

MoverCrowd& MoverCrowd::of(Engine& engine) {
    if (MoverCrowd* crowd = instance) return *crowd;
    auto& crowd = engine.createObject("crowd").addComponent<MoverCrowd>();
    instance = &crowd;
    return crowd;
}

void MoverCrowd::onStart() {
    if (instance == nullptr) instance = this;
}

void MoverCrowd::placeObjects() {
    for (Walker& w : walkers_)
        if (w.unplaced) place(w);
}

void MoverCrowd::placeObjectOf(const PhysicsBody& body) {
    const PathMover* mover = body.object().getComponent<PathMover>();
    if (!mover || mover->crowd_ != this) return;
    Walker& w = walkers_[mover->slot_];
    if (w.unplaced) place(w);
}

void MoverCrowd::restsReviewed() {
    for (Walker& w : walkers_) w.followed = !w.body || !physics_->resting(*w.body);
}

void MoverCrowd::onDestroyed() {
    if (physics_) physics_->removeLazyMover(*this);
    physics_ = nullptr;
    for (Walker& w : walkers_) w.mover->crowd_ = nullptr;
    walkers_.clear();
    grid_.clear();
    if (Engine::current() && instance == this) instance = nullptr;
}

void MoverCrowd::join(PathMover& mover) {
    Walker w;
    w.mover = &mover;
    w.object = &mover.object();
    w.order = mover.sceneOrder();
    w.speed = mover.speed;
    w.pause = mover.pause;
    w.yieldDistance = mover.yieldDistance;
    w.active = w.object->activeInHierarchy();
    w.body = w.object->getComponent<PhysicsBody>();
    if (w.body) w.body->speedLimit = w.speed;  // it goes no faster, round its path
    if (!physics_) {
        placeAll_ = engine().drawsPicture();
        physics_ = PhysicsWorld::of(engine());
        if (physics_)
            physics_->addLazyMover(*this);
        else
            placeAll_ = true;
    }
    startAlong(w);
    place(w);
    // Movers start in the scene's order as a rule; one switched on later finds its place.
    const auto after = std::upper_bound(
        walkers_.begin(), walkers_.end(), w.order,
        [](std::uint64_t order, const Walker& other) { return order < other.order; });
    const auto slot = static_cast<std::size_t>(after - walkers_.begin());
    walkers_.insert(after, w);
    for (std::size_t i = slot; i < walkers_.size(); ++i)
        walkers_[i].mover->slot_ = static_cast<std::uint32_t>(i);
    mover.crowd_ = this;
    fastest_ = std::max(fastest_, w.speed);
    refile_ = true;
}

void MoverCrowd::leave(PathMover& mover) {
    const std::size_t slot = mover.slot_;
    if (slot >= walkers_.size() || walkers_[slot].mover != &mover) return;
    if (PhysicsBody* body = walkers_[slot].body) body->speedLimit = -1.0f;
    walkers_.erase(walkers_.begin() + static_cast<std::ptrdiff_t>(slot));
    for (std::size_t i = slot; i < walkers_.size(); ++i)
        walkers_[i].mover->slot_ = static_cast<std::uint32_t>(i);
    mover.crowd_ = nullptr;
    fastest_ = 0.0f;
    for (const Walker& other : walkers_) fastest_ = std::max(fastest_, other.speed);
    refile_ = true;
}

void MoverCrowd::refile() const {
    if (!refile_) return;
    refile_ = false;
    grid_.clear();
    for (std::size_t i = 0; i < walkers_.size(); ++i) {
        auto& w = const_cast<Walker&>(walkers_[i]);
        locate(w);
        w.cell = grid_.add(static_cast<MoverGrid::Id>(i), w.at);
        w.cellRoom = MoverGrid::roomInCell(w.at);
        w.clearance = 0.0f;  // a mover may have come or gone about it
    }
}

void MoverCrowd::lookAgain() noexcept {
    // The bus went on while a mover was switched off: it looks at the bus again as well.
    for (Walker& w : walkers_) w.clearance = w.busRoom = 0.0f;
}

void MoverCrowd::refileAfterStep(Walker& w) {
    locate(w);
    grid_.move(static_cast<MoverGrid::Id>(&w - walkers_.data()), w.cell, w.at);
    w.cellRoom = MoverGrid::roomInCell(w.at);
}

void MoverCrowd::refreshActivity() {
    const std::uint64_t activity = engine().activityVersion();
    if (activity == seenActivity_) return;
    seenActivity_ = activity;
    for (Walker& w : walkers_) w.active = w.object->activeInHierarchy();
    lookAgain();  // one switched on may stand in another's way
}

void MoverCrowd::onFrame() {
    refreshActivity();
    refile();
    const BusView last = bus_;
    bus_ = {};
    if (Bus* bus = Bus::instance; bus && bus->object().activeInHierarchy()) {
        bus_.present = true;
        bus_.centre = bus->object().position();
        bus_.along = bus->object().forward();
        bus_.jumped = !last.present;
        bus_.moved = last.present ? glm::distance(bus_.centre, last.centre) : 0.0f;
    }
    const float dt = engine().time().deltaTime();
    // Between two looks of a mover, it has taken its last step and every other one step, from
    // this frame or the last.
    const float othersMoved = fastest_ * std::max(dt, lastDelta_);
    for (std::size_t slot = 0, n = walkers_.size(); slot < n; ++slot) {
        Walker& w = walkers_[slot];
        if (!w.active) continue;
        bool waits = false;
        if (w.yieldDistance > 0.0f) {
            const float itMoved = w.speed * lastDelta_;
            w.clearance -= (itMoved + othersMoved) * 1.001f + 1e-4f;
            w.busRoom -= (itMoved + bus_.moved) * 1.001f + 1e-4f;
            waits = ((w.busRoom <= 0.0f || bus_.jumped) && blockedByBus(w, bus_)) ||
                    (w.clearance <= 0.0f && blockedByMover(w, static_cast<std::uint32_t>(slot)));
        }
        if (waits) continue;
        // Most frames a far mover only goes on along its segment.
        if (const float stride = w.speed * dt; w.waiting <= 0.0f && w.hereIndex == w.segment &&
                                               w.along + stride < w.hereLength &&
                                               !(w.followed || placeAll_)) {
            w.along += stride;
            w.located = false;
            w.unplaced = true;
            w.cellRoom -= stride * 1.001f + 1e-4f;
            if (w.cellRoom <= 0.0f) refileAfterStep(w);
            continue;
        }
        step(w, dt);
    }
    lastDelta_ = dt;
}

void MoverCrowd::step(Walker& w, float dt) {
    const float stride = w.speed * dt;
    float step = stride;
    if (w.waiting > 0.0f) {
        w.waiting -= dt;
        return;
    }
    w.located = false;
    // A long frame may carry it past a corner; each point is turned in turn.
    for (int corners = 0; step > 0.0f && corners < 4; ++corners) {
        refreshSegment(w);
        const float piece = w.hereLength;
        if (w.along + step < piece) {
            w.along += step;
            break;
        }
        step -= piece - w.along;
        w.along = 0.0f;
        w.segment = (w.segment + 1) % w.mover->path.size();
        w.clearance = 0.0f;  // its lane ahead turns with it
        if (w.pause > 0.0f) {
            w.waiting = w.pause;
            break;
        }
    }
    if (w.followed || placeAll_) {
        place(w);
    } else {
        w.unplaced = true;
    }
    // It is refiled only once it may have left its cell: a look finds it in the right one.
    w.cellRoom -= stride * 1.001f + 1e-4f;
    if (w.cellRoom <= 0.0f) refileAfterStep(w);
}

namespace {

// Where `other` stands from a mover at `at` heading `ahead`: how far ahead, how far aside.
struct LaneOffset {
    float forward, aside;
};
LaneOffset offsetInLane(const Vec3& at, const Vec3& ahead, const Vec3& other) {
    const Vec3 across(ahead.z, 0.0f, -ahead.x);
    const Vec3 offset = other - at;
    return {glm::dot(offset, ahead), std::abs(glm::dot(offset, across))};
}

// Whether `other` stands in the lane ahead of a mover at `at` heading `ahead`, widened by `reach`.
bool inTheWay(const Vec3& at, const Vec3& ahead, float yieldDistance, const Vec3& other,
              float reach) {
    const auto [forward, aside] = offsetInLane(at, ahead, other);
    return forward > 0.0f && forward < yieldDistance + reach && aside < kHalfWidth + reach;
}

}  // namespace

bool MoverCrowd::blockedByBus(Walker& w, const BusView& bus) {
    w.busRoom = 0.0f;
    if (!bus.present) return false;
    locate(w);
    const Vec3 offset = bus.centre - w.at;
    // Most cars are far from the bus: its pose is looked at closely only when it is near,
    // and not at all until it or the car has gone the distance between them.
    const float near = w.yieldDistance + kBusHalfLength + kBusHalfWidth + kHalfWidth;
    if (const float apart = glm::dot(offset, offset); apart >= near * near) {
        w.busRoom = std::sqrt(apart) - near;
        return false;
    }
    for (int i = 0; i < kBusSamples; ++i) {
        const float t = static_cast<float>(i) / (kBusSamples - 1) * 2.0f - 1.0f;
        if (inTheWay(w.at, w.heading, w.yieldDistance,
                     bus.centre + bus.along * (t * kBusHalfLength), kBusHalfWidth))
            return true;
    }
    return false;
}

bool MoverCrowd::blockedByMover(Walker& w, std::uint32_t slot) const {
    locate(w);
    // The look is about the lane's middle, not the mover: nothing behind it is looked at.
    const Vec3 middle = w.at + w.heading * (0.5f * w.yieldDistance);
    // Metres from the lane ahead to the nearest other: one beyond the look is further than
    // the margin, for the lane lies within `laneReach` of its middle.
    float nearest = kLookMargin;
    bool found = false;
    grid_.forEachNear(middle, laneReach(w.yieldDistance) + kLookMargin, [&](MoverGrid::Id other) {
        const Walker& o = walkers_[other];
        if (other == slot || !o.active) return;
        const auto [forward, aside] = offsetInLane(w.at, w.heading, at(other));
        found = found || (forward > 0.0f && forward < w.yieldDistance && aside < kHalfWidth);
        const float beyond = std::max({-forward, forward - w.yieldDistance, 0.0f});
        nearest = std::min(nearest, std::hypot(beyond, std::max(aside - kHalfWidth, 0.0f)));
    });
    // The lane keeps its heading until the mover turns a corner, when it looks again.
    w.clearance = nearest;
    return found;
}

void MoverCrowd::startAlong(Walker& w) {
    const std::vector<Vec3>& path = w.mover->path;
    float length = 0.0f;
    for (std::size_t i = 0; i < path.size(); ++i)
        length += glm::distance(path[i], path[(i + 1) % path.size()]);
    float rest = length > 0.0f ? std::fmod(w.mover->startAt, length) : 0.0f;
    w.segment = 0;
    while (length > 0.0f) {
        const float piece = glm::distance(path[w.segment], path[(w.segment + 1) % path.size()]);
        if (rest < piece) break;
        rest -= piece;
        w.segment = (w.segment + 1) % path.size();
    }
    w.along = rest;
}

void MoverCrowd::refreshSegment(Walker& w) {
    if (w.hereIndex == w.segment) return;
    const std::vector<Vec3>& path = w.mover->path;
    w.hereIndex = w.segment;
    w.hereFrom = path[w.segment];
    w.hereWay = path[(w.segment + 1) % path.size()] - w.hereFrom;
    w.hereLength = glm::length(w.hereWay);
}

void MoverCrowd::locate(Walker& w) {
    if (w.located) return;
    w.located = true;
    refreshSegment(w);
    const Vec3& way = w.hereWay;
    const float length = w.hereLength;
    w.at = length > 0.0f ? w.hereFrom + way * (w.along / length) : w.hereFrom;
    // The heading changes only at a corner: worked out once per segment.
    if (w.facingSegment != w.segment) {
        w.facingSegment = w.segment;
        if (length > 0.0f)
            w.heading = Vec3(way.x, 0.0f, way.z) / glm::length(Vec2(way.x, way.z) + 1e-6f);
        const float yaw = length > 0.0f ? glm::degrees(std::atan2(way.x, way.z)) : 0.0f;
        w.facing = eulerDegrees(0.0f, yaw, 0.0f);
        w.localFacingSegment = SIZE_MAX;
    }
}

void MoverCrowd::place(Walker& w) {
    locate(w);
    w.unplaced = false;
    SceneObject& object = *w.object;
    const SceneObject* parent = object.parent();
    if (!parent) {
        object.setWorldPose(w.at, w.facing);
        return;
    }
    // The same sums as setting the world pose, with the parent's pose worked out only when it
    // moved (a city's movers share a parent that never does).
    if (const std::uint64_t version = parent->worldPoseVersion();
        parent != w.cachedParent || version != w.parentVersion) {
        w.cachedParent = parent;
        w.parentVersion = version;
        w.parentPosition = parent->position();
        w.parentInverse = glm::inverse(parent->rotation());
        w.localFacingSegment = SIZE_MAX;
    }
    // The facing changes only at a corner or when the parent turns.
    if (w.localFacingSegment != w.facingSegment) {
        w.localFacingSegment = w.facingSegment;
        w.localFacing = w.parentInverse * w.facing;
    }
    object.setLocalPosition(w.parentInverse * (w.at - w.parentPosition));
    object.setLocalRotation(w.localFacing);
}

}  // namespace owl
