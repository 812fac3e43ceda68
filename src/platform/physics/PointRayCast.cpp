/*
 * Sweeps a point along a ray against one shape, choosing the way by the shape's kind and recursing
 * where a shape holds others. Convex shapes go to one of Bullet's convex casts, compounds are
 * opened so that each piece is cast at its own world pose, and other shapes go to Bullet's
 * single-object test. The caller's result carries the state between casts: its closest fraction
 * drops whatever lies no nearer than the best hit so far. Hits inside a compound pass through a
 * wrapper that adds the piece's index and copies the new closest fraction back for the casts that
 * follow.
 */
#include "physics/PointRayCast.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace owl {

namespace {

// A sphere of no radius whose support needs no arithmetic: the sphere's own is its centre plus
// its radius (0) times the unit direction, which is +0 in every axis for any finite direction.
// Anything else (a direction that is not a number) is left to the sphere, to come out the same.
class PointShape final : public btSphereShape {
  public:
    // With radius and margin both zero the swept shape is the ray's point itself, so a hit's
    // fraction is measured to the surface and not to some distance before it.
    PointShape() : btSphereShape(btScalar(0.0)) { setMargin(0.f); }
    btVector3 localGetSupportingVertex(const btVector3& direction) const override {
        // Zero times each axis sums to zero unless one of them is infinite or not a number.
        const btScalar probe = direction.x() * btScalar(0.) + direction.y() * btScalar(0.) +
                               direction.z() * btScalar(0.);
        // A negative axis gives -0, which still equals zero and takes the short way. An infinite
        // axis gives NaN, which equals nothing, so it falls through to the sphere.
        if (probe == btScalar(0.)) return btVector3(btScalar(0.), btScalar(0.), btScalar(0.));
        return btSphereShape::localGetSupportingVertex(direction);
    }
};

// Declared ahead because the recursion is mutual: castAgainst makes a PieceCaster for a compound,
// and that calls castAgainst again for each piece.
void castAgainst(const PointShape& point, const btTransform& from, const btTransform& to,
                 const btCollisionObject* object, const btCollisionShape* shape,
                 const btTransform& pose, btCollisionWorld::RayResultCallback& result);

// Only the point moves: the shape's pose is passed as both its start and its end, so the fraction
// found runs from 0 at `from` to 1 at `to`.
void castAgainstConvex(const PointShape& point, const btTransform& from, const btTransform& to,
                       const btCollisionObject* object, const btConvexShape* convex,
                       const btTransform& pose, btCollisionWorld::RayResultCallback& result) {
    btConvexCast::CastResult cast;
    cast.m_fraction = result.m_closestHitFraction;
    btVoronoiSimplexSolver simplexSolver;
    const bool met = (result.m_flags & btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest)
                         ? btGjkConvexCast(&point, convex, &simplexSolver)
                               .calcTimeOfImpact(from, to, pose, pose, cast)
                         : btSubsimplexConvexCast(&point, convex, &simplexSolver)
                               .calcTimeOfImpact(from, to, pose, pose, cast);
    if (!met) return;
    // A normal shorter than 0.01 (0.0001 squared) has no usable direction to normalize, so the hit
    // is dropped.
    if (cast.m_normal.length2() <= btScalar(0.0001)) return;
    // An equal fraction is dropped too: of two surfaces met at 0.4 the first one cast stays, so
    // the order of the casts decides ties.
    if (cast.m_fraction >= result.m_closestHitFraction) return;
    cast.m_normal.normalize();
    // The shape info stays null here; if the hit is in a compound's piece, PieceResult fills it
    // in. The `true` below says the normal is already in world space.
    btCollisionWorld::LocalRayResult hit(object, nullptr, cast.m_normal, cast.m_fraction);
    result.addSingleResult(hit, true);
}

// What a compound's piece hits is reported with the piece's index, as Bullet reports it.
struct PieceResult : btCollisionWorld::RayResultCallback {
    // Starts from the whole's closest fraction, so a piece behind an earlier hit is dropped, and
    // takes its flags, so the same convex cast is chosen inside the compound.
    PieceResult(int piece, btCollisionWorld::RayResultCallback& whole)
        : whole(whole), piece(piece) {
        m_closestHitFraction = whole.m_closestHitFraction;
        m_flags = whole.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return whole.needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool inWorld) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = piece;
        // `info` lives on this stack frame, so the whole must read it during the call. With nested
        // compounds the innermost wrapper gets here first and its index stays.
        if (hit.m_localShapeInfo == nullptr) hit.m_localShapeInfo = &info;
        const btScalar kept = whole.addSingleResult(hit, inWorld);
        m_closestHitFraction = whole.m_closestHitFraction;
        return kept;
    }
    btCollisionWorld::RayResultCallback& whole;
    int piece;
};

// Holds references only, so it must not outlive the castAgainst call that makes it. It serves the
// tree's walk and the plain loop alike.
struct PieceCaster : btDbvt::ICollide {
    PieceCaster(const PointShape& point, const btTransform& from, const btTransform& to,
                const btCollisionObject* object, const btCompoundShape& compound,
                const btTransform& pose, btCollisionWorld::RayResultCallback& result)
        : point(point),
          from(from),
          to(to),
          object(object),
          compound(compound),
          pose(pose),
          result(result) {}
    void cast(int piece) {
        // A child's transform is relative to the compound: with no rotation, a compound at x = 10
        // and a piece at x = 2 put the piece at x = 12.
        const btTransform piecePose = pose * compound.getChildTransform(piece);
        PieceResult pieceResult(piece, result);
        castAgainst(point, from, to, object, compound.getChildShape(piece), piecePose, pieceResult);
    }
    // A leaf of a compound's tree stores the index of its child shape.
    void Process(const btDbvtNode* leaf) override { cast(leaf->dataAsInt); }

    const PointShape& point;
    const btTransform& from;
    const btTransform& to;
    const btCollisionObject* object;
    const btCompoundShape& compound;
    const btTransform& pose;
    btCollisionWorld::RayResultCallback& result;
};

void castAgainst(const PointShape& point, const btTransform& from, const btTransform& to,
                 const btCollisionObject* object, const btCollisionShape* shape,
                 const btTransform& pose, btCollisionWorld::RayResultCallback& result) {
    if (shape->isConvex()) {
        castAgainstConvex(point, from, to, object, static_cast<const btConvexShape*>(shape), pose,
                          result);
        return;
    }
    if (!shape->isCompound()) {
        // Meshes and the like: Bullet's own test (the game's colliders are boxes, spheres and
        // capsules, gathered into compounds).
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(object), shape,
                                        pose, result);
        return;
    }
    const auto& compound = *static_cast<const btCompoundShape*>(shape);
    PieceCaster caster(point, from, to, object, compound, pose, result);
    // A compound may have no tree; then each child is cast in index order.
    if (const btDbvt* tree = compound.getDynamicAabbTree()) {
        // The tree's boxes are in the compound's own space, so the ray is moved there for the walk
        // only; the casts themselves stay in world space.
        const btVector3 localFrom = pose.inverseTimes(from).getOrigin();
        const btVector3 localTo = pose.inverseTimes(to).getOrigin();
        btDbvt::rayTest(tree->m_root, localFrom, localTo, caster);
    } else {
        for (int i = 0, n = compound.getNumChildShapes(); i < n; ++i) caster.cast(i);
    }
}

}  // namespace

// Does not ask the result's needsCollision, so the caller filters objects first. Passing one
// result through several calls keeps the nearest hit among them all.
void castPointRay(const btTransform& from, const btTransform& to, const btCollisionObject* object,
                  const btCollisionShape* shape, const btTransform& pose,
                  btCollisionWorld::RayResultCallback& result) {
    const PointShape point;
    castAgainst(point, from, to, object, shape, pose, result);
}

}  // namespace owl
