#pragma once
// A ray against one collision object, cast as Bullet's own single-object ray test casts it: the
// same sweep of a point against each convex piece, the same walk of a compound's pieces, and so
// the same hits to the bit. Only the point is cheaper: its support in every direction is its
// centre, known at once, where Bullet works it out from a zero-radius sphere, with a square
// root and a division, at every iteration of every sweep. The wheels' rays spend a fifth of a
// run without a window in those sweeps.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace owl {

void castPointRay(const btTransform& from, const btTransform& to, const btCollisionObject* object,
                  const btCollisionShape* shape, const btTransform& pose,
                  btCollisionWorld::RayResultCallback& result);

}  // namespace owl
