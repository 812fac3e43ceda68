// Each bus's model as the garage and the levels show it: wheels on the road at the physics'
// axles, the front pair steering; every shape the right way out and inside the bus's collider,
// but for the mirrors, bumpers and wheels that stand a little proud of it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/SceneObject.h"
#include "driving/BusWheel.h"
#include "physics/VehicleController.h"
#include "render/BlobShadow.h"
#include "render/MeshShape.h"
#include "scenes/BusTemplates.h"
#include "support/ShippedGame.h"

namespace owl {
namespace {

void eachShape(const SceneObject& object, const Vec3& at, const Quat& turn, auto&& visit) {
    const Vec3 here = at + turn * object.localPosition();
    const Quat turned = turn * object.localRotation();
    for (const auto& component : object.components())
        if (const auto* shape = dynamic_cast<const MeshShape*>(component.get()))
            visit(object, *shape, here, turned);
    for (const auto& child : object.children()) eachShape(*child, here, turned, visit);
}

TEST(BusModelTest, WheelsStandOnTheRoadAtTheAxlesAndTheFrontPairSteers) {
    auto engine = test::makeShippedGame();
    for (SceneObject* bus : ensureBusTemplates(*engine)) {
        SCOPED_TRACE(bus->name());
        const VehicleDefinition& d = bus->getComponent<VehicleController>()->definition;
        std::map<float, std::vector<const SceneObject*>> axles;
        std::vector<const BusWheel*> wheels;
        for (const auto& owned : bus->children())
            if (const auto* wheel = owned->getComponent<BusWheel>()) {
                const SceneObject* child = owned.get();
                axles[child->localPosition().z].push_back(child);
                wheels.push_back(wheel);
                EXPECT_FLOAT_EQ(child->localPosition().y, d.wheelRadius);  // touching the road
                EXPECT_FLOAT_EQ(wheel->radius, d.wheelRadius);
                EXPECT_EQ(wheel->steers, child->localPosition().z == d.frontAxle);
            }
        ASSERT_GE(wheels.size(), 4u);
        ASSERT_TRUE(axles.count(d.frontAxle) && axles.count(d.rearAxle));
        for (const auto& [z, pair] : axles) {
            ASSERT_EQ(pair.size(), 2u) << "axle at " << z;
            EXPECT_FLOAT_EQ(pair[0]->localPosition().x, -pair[1]->localPosition().x);
            EXPECT_GE(std::abs(pair[0]->localPosition().x), d.halfTrack);
        }
    }
}

TEST(BusModelTest, EveryShapeFacesOutAndStaysInsideTheCollider) {
    auto engine = test::makeShippedGame();
    for (SceneObject* bus : ensureBusTemplates(*engine)) {
        SCOPED_TRACE(bus->name());
        const VehicleDefinition& d = bus->getComponent<VehicleController>()->definition;
        const float colliderTop = d.groundClearance + d.size.y;
        int shapes = 0;
        eachShape(*bus, Vec3(0), kIdentityRotation,
                  [&](const SceneObject& object, const MeshShape& shape, const Vec3& at,
                      const Quat& turn) {
                      ++shapes;
                      SCOPED_TRACE(object.name());
                      // A negative size or scale would turn the shape's faces inside out.
                      for (int i = 0; i < 3; ++i) {
                          EXPECT_GT(shape.size[i], 0.0f);
                          EXPECT_GT(object.localScale()[i], 0.0f);
                      }
                      if (&object == bus) return;
                      const Vec3 centre = at + turn * shape.offset;
                      // Half the shape's reach along the bus's x, as it is turned.
                      const glm::mat3 axes = glm::mat3_cast(turn);
                      float reachX = 0;
                      for (int i = 0; i < 3; ++i)
                          reachX += std::abs(axes[i][0]) * shape.size[i] * 0.5f;
                      // Mirrors reach out 0.4 m; bumpers, lamps and wheels a few centimetres.
                      EXPECT_LE(
                          std::abs(centre.x) + reachX,
                          d.size.x * 0.5f + (object.name().starts_with("mirror") ? 0.45f : 0.1f));
                      EXPECT_LE(std::abs(centre.z), d.size.z * 0.5f + 0.1f);
                      EXPECT_LE(centre.y, colliderTop);
                      EXPECT_GE(centre.y, 0.0f);
                  });
        EXPECT_GT(shapes, 40);
    }
}

TEST(BusModelTest, ASoftShadowReachesJustPastTheBusOnEverySide) {
    auto engine = test::makeShippedGame();
    for (SceneObject* bus : ensureBusTemplates(*engine)) {
        SCOPED_TRACE(bus->name());
        const Vec3 size = bus->getComponent<VehicleController>()->definition.size;
        const auto* shadow = bus->getComponent<BlobShadow>();
        ASSERT_NE(shadow, nullptr);
        // Its soft edge fades out past the body, but not a lane away.
        EXPECT_GT(shadow->width, size.x);
        EXPECT_LT(shadow->width, size.x + 1.5f);
        EXPECT_GT(shadow->length, size.z);
        EXPECT_LT(shadow->length, size.z + 1.5f);
    }
}

}  // namespace
}  // namespace owl
