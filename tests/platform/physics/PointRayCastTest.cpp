// The wheels' ray against one object must hit exactly where Bullet's own ray test hits: the
// bus's whole run depends on every fraction and normal to the bit.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "physics/PointRayCast.h"

namespace owl {
namespace {

struct Hit {
    btScalar fraction;
    btVector3 normal;
    const btCollisionObject* object;
};

template <typename Cast>
Hit closest(const btVector3& from, const btVector3& to, Cast cast) {
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    cast(result);
    return {result.m_closestHitFraction, result.m_hitNormalWorld, result.m_collisionObject};
}

TEST(PointRayCast, HitsWhatBulletsOwnRayTestHitsToTheBit) {
    // A tile of the city: boxes turned every way, a ball and a capsule, in one compound, and a
    // lone box; each cast from above at random, as wheels cast, and every which way.
    btCompoundShape tile;
    std::vector<std::unique_ptr<btCollisionShape>> pieces;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 12; ++i) {
        pieces.push_back(std::make_unique<btBoxShape>(
            btVector3(1.0f + unit(random) * 0.8f, 0.2f + 0.15f * unit(random), 2.0f)));
        btTransform pose(btQuaternion(unit(random) * 3.0f, unit(random) * 0.2f, 0.0f),
                         btVector3(unit(random) * 8.0f, unit(random), unit(random) * 8.0f));
        tile.addChildShape(pose, pieces.back().get());
    }
    pieces.push_back(std::make_unique<btSphereShape>(0.7f));
    tile.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(2, 0.5f, -3)),
                       pieces.back().get());
    pieces.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.5f));
    tile.addChildShape(btTransform(btQuaternion(0.4f, 0, 1.1f), btVector3(-3, 0.3f, 2)),
                       pieces.back().get());
    btBoxShape lone(btVector3(0.5f, 1.5f, 3.0f));
    btCollisionObject tileObject, loneObject;
    tileObject.setCollisionShape(&tile);
    tileObject.setWorldTransform(btTransform(btQuaternion(0.3f, 0, 0), btVector3(1, 0, -2)));
    loneObject.setCollisionShape(&lone);
    loneObject.setWorldTransform(btTransform(btQuaternion(-0.6f, 0.1f, 0), btVector3(0, 0.5f, 4)));

    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 from(unit(random) * 10.0f, 1.5f + unit(random), unit(random) * 10.0f);
        const btVector3 to = i % 2 ? from + btVector3(unit(random), -3.0f, unit(random)) * 0.8f
                                   : from + btVector3(unit(random), unit(random), unit(random)) * 9;
        const btTransform fromPose(btQuaternion::getIdentity(), from);
        const btTransform toPose(btQuaternion::getIdentity(), to);
        for (btCollisionObject* object : {&tileObject, &loneObject}) {
            const Hit bullet = closest(from, to, [&](auto& result) {
                btCollisionWorld::rayTestSingle(fromPose, toPose, object,
                                                object->getCollisionShape(),
                                                object->getWorldTransform(), result);
            });
            const Hit ours = closest(from, to, [&](auto& result) {
                castPointRay(fromPose, toPose, object, object->getCollisionShape(),
                             object->getWorldTransform(), result);
            });
            ASSERT_EQ(ours.object, bullet.object) << "ray " << i;
            if (!bullet.object) continue;
            ++hits;
            EXPECT_EQ(ours.fraction, bullet.fraction) << "ray " << i;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(ours.normal[axis], bullet.normal[axis]) << "ray " << i;
        }
    }
    // Enough of the rays hit for the comparison to mean something.
    EXPECT_GT(hits, 300);
}

}  // namespace
}  // namespace owl
