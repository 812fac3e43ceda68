/*
 * Ties a mover's place in the crowd to its life: it joins on start, leaves on destruction, and
 * reads its position from its slot while it belongs.
 */
#include "driving/PathMover.h"

#include "core/Engine.h"
#include "driving/MoverCrowd.h"

namespace owl {

PathMover::~PathMover() {
    onDestroyed();
}

void PathMover::onStart() {
    if (path.size() < 2 || crowd_) return;
    MoverCrowd::of(engine()).join(*this);
}

void PathMover::onDestroyed() {
    if (crowd_) crowd_->leave(*this);
}

const Vec3& PathMover::at() const noexcept {
    return crowd_ ? crowd_->at(slot_) : idleAt_;
}

}  // namespace owl
