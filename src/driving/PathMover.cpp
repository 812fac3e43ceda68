#include "driving/PathMover.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "driving/Bus.h"
#include "driving/MoverGrid.h"

namespace owl {

namespace {

// The movers of the loaded scene, so one can look for another in its way without walking
// every object of the city each frame.
std::vector<PathMover*>& liveMovers() {
    static std::vector<PathMover*> movers;
    return movers;
}

// The same movers by where they are: a look ahead reviews only those near.
MoverGrid& moverGrid() {
    static MoverGrid grid;
    return grid;
}

constexpr float kHalfWidth = 2.0f;
// The bus is long: anything of it in the lane ahead counts, not only its middle; but a bus
// passing in the other lane, 7 m across, is no reason to stop.
constexpr float kBusHalfLength = 7.5f;
constexpr float kBusHalfWidth = 1.3f;
constexpr int kBusSamples = 7;

}  // namespace

const std::vector<PathMover*>& PathMover::live() {
    return liveMovers();
}

PathMover::~PathMover() {
    onDestroyed();
}

void PathMover::onStart() {
    if (path.size() < 2) return;
    float length = 0.0f;
    for (std::size_t i = 0; i < path.size(); ++i)
        length += glm::distance(path[i], path[(i + 1) % path.size()]);
    float rest = length > 0.0f ? std::fmod(startAt, length) : 0.0f;
    segment_ = 0;
    while (length > 0.0f) {
        const float piece = glm::distance(path[segment_], path[(segment_ + 1) % path.size()]);
        if (rest < piece) break;
        rest -= piece;
        segment_ = (segment_ + 1) % path.size();
    }
    along_ = rest;
    facingSegment_ = SIZE_MAX;
    segmentData_ = {};
    place();
    if (!registered_) {
        liveMovers().push_back(this);
        cell_ = moverGrid().add(this, at_);
        registered_ = true;
    }
}

void PathMover::onDestroyed() {
    if (!registered_) return;
    auto& movers = liveMovers();
    movers.erase(std::remove(movers.begin(), movers.end(), this), movers.end());
    moverGrid().remove(this, cell_);
    registered_ = false;
}

bool PathMover::blocked() const {
    if (yieldDistance <= 0.0f) return false;
    const Vec3& ahead = heading_;
    const Vec3 across(ahead.z, 0.0f, -ahead.x);
    auto inTheWay = [&](const Vec3& other, float reach) {
        const Vec3 offset = other - at_;
        const float forward = glm::dot(offset, ahead);
        return forward > 0.0f && forward < yieldDistance + reach &&
               std::abs(glm::dot(offset, across)) < kHalfWidth + reach;
    };
    if (Bus::instance && Bus::instance->object().activeInHierarchy()) {
        const SceneObject& bus = Bus::instance->object();
        const Vec3 centre = bus.position();
        const Vec3 offset = centre - at_;
        // Most cars are far from the bus: its pose is looked at closely only when it is near.
        const float near = yieldDistance + kBusHalfLength + kBusHalfWidth + kHalfWidth;
        if (glm::dot(offset, offset) < near * near) {
            const Vec3 along = bus.forward();
            for (int i = 0; i < kBusSamples; ++i) {
                const float t = static_cast<float>(i) / (kBusSamples - 1) * 2.0f - 1.0f;
                if (inTheWay(centre + along * (t * kBusHalfLength), kBusHalfWidth)) return true;
            }
        }
    }
    // Where the other is comes first: it is kept here, while its object is elsewhere in memory.
    bool found = false;
    moverGrid().forEachNear(at_, yieldDistance + kHalfWidth, [&](const PathMover* other) {
        found = found || (other != this && inTheWay(other->at_, 0.0f) &&
                          other->object().activeInHierarchy());
    });
    return found;
}

void PathMover::onFrame() {
    if (path.size() < 2 || blocked()) return;
    float step = speed * engine().time().deltaTime();
    if (waiting_ > 0.0f) {
        waiting_ -= engine().time().deltaTime();
        return;
    }
    // A long frame may carry it past a corner; each point is turned in turn.
    for (int corners = 0; step > 0.0f && corners < 4; ++corners) {
        const float piece = segment().length;
        if (along_ + step < piece) {
            along_ += step;
            break;
        }
        step -= piece - along_;
        along_ = 0.0f;
        segment_ = (segment_ + 1) % path.size();
        if (pause > 0.0f) {
            waiting_ = pause;
            break;
        }
    }
    place();
}

const PathMover::Segment& PathMover::segment() {
    if (segmentData_.index != segment_) {
        segmentData_.index = segment_;
        segmentData_.from = path[segment_];
        segmentData_.way = path[(segment_ + 1) % path.size()] - segmentData_.from;
        segmentData_.length = glm::length(segmentData_.way);
    }
    return segmentData_;
}

void PathMover::place() {
    const Segment& here = segment();
    const Vec3& from = here.from;
    const Vec3& way = here.way;
    const float length = here.length;
    at_ = length > 0.0f ? from + way * (along_ / length) : from;
    // The heading changes only at a corner: worked out once per segment.
    if (facingSegment_ != segment_) {
        facingSegment_ = segment_;
        if (length > 0.0f)
            heading_ = Vec3(way.x, 0.0f, way.z) / glm::length(Vec2(way.x, way.z) + 1e-6f);
        const float yaw = length > 0.0f ? glm::degrees(std::atan2(way.x, way.z)) : 0.0f;
        facing_ = eulerDegrees(0.0f, yaw, 0.0f);
        localFacingSegment_ = SIZE_MAX;
    }
    if (registered_) moverGrid().move(this, cell_, at_);
    const SceneObject* parent = object().parent();
    if (!parent) {
        object().setWorldPose(at_, facing_);
        return;
    }
    // The same sums as setting the world pose, with the parent's pose worked out only when it
    // moved (a city's movers share a parent that never does).
    if (const std::uint64_t version = parent->worldPoseVersion();
        parent != cachedParent_ || version != parentVersion_) {
        cachedParent_ = parent;
        parentVersion_ = version;
        parentPosition_ = parent->position();
        parentInverse_ = glm::inverse(parent->rotation());
        localFacingSegment_ = SIZE_MAX;
    }
    // The facing changes only at a corner or when the parent turns.
    if (localFacingSegment_ != facingSegment_) {
        localFacingSegment_ = facingSegment_;
        localFacing_ = parentInverse_ * facing_;
    }
    object().setLocalPosition(parentInverse_ * (at_ - parentPosition_));
    object().setLocalRotation(localFacing_);
}

}  // namespace owl
