// Blob shadows lie flat on the ground under their objects, turned to their heading, and only
// those the camera can see are drawn.
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include "core/SceneObject.h"
#include "render/BlobShadow.h"
#include "render/BlobShadows.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// Maps a point of the shadow's own flat square through the placement. The fourth component of 1
// lets the matrix's translation apply, so (0, 0) gives the centre and 0.5 along an axis gives the
// middle of an edge.
Vec3 corner(const glm::mat4& m, float x, float z) {
    return Vec3(m * glm::vec4(x, 0, z, 1));
}

TEST(BlobShadows, LieFlatUnderTheObjectAlongItsHeadingWhateverItsLean) {
    const BlobShadow shadow(2.5f, 12.0f);
    const Vec3 at(10, 0.3f, -4);
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 forward;  // the heading the shadow's length should follow
    };
    const Case cases[] = {
        {"straight", kIdentityRotation, Vec3(0, 0, 1)},
        {"turned right", eulerDegrees(0, 90, 0), Vec3(1, 0, 0)},
        {"leaning on its springs", eulerDegrees(6, 0, -5), Vec3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::mat4 m = BlobShadows::placement(shadow, at, c.rotation);
        const Vec3 centre = corner(m, 0, 0);
        EXPECT_NEAR(centre.x, at.x, 1e-4f);
        EXPECT_NEAR(centre.z, at.z, 1e-4f);
        // Flat, just above the ground the object stands on.
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                EXPECT_NEAR(corner(m, x, z).y, at.y + BlobShadows::kLift, 1e-4f);
        // Subtracting the centre removes the translation, leaving half the length and half the
        // width as vectors.
        const Vec3 front = corner(m, 0, 0.5f) - centre, side = corner(m, 0.5f, 0) - centre;
        const Vec3 heading = glm::normalize(Vec3(c.forward.x, 0, c.forward.z));
        // The 0.05 leaves room for a length shortened by pitch: 6 m tilted by 6 degrees covers
        // about 5.97 m. The width gets no such room, as a 5 degree roll would already take 5 mm
        // off its 1.25 m.
        EXPECT_NEAR(glm::length(front), shadow.length * 0.5f, 0.05f);
        EXPECT_NEAR(glm::length(side), shadow.width * 0.5f, 1e-4f);
        // The sign counts here: a shadow turned back to front would give -1.
        EXPECT_GT(glm::dot(glm::normalize(front), heading), 0.99f);
        EXPECT_NEAR(glm::dot(side, heading), 0.0f, 1e-4f);
        // Facing up: its corners run the same way round as the ground's.
        EXPECT_GT(glm::cross(corner(m, 0.5f, 0) - centre, corner(m, 0, -0.5f) - centre).y, 0.0f);
    }
}

TEST(BlobShadows, GathersOnlyActiveShadowsInReachAndInFront) {
    auto engine =
        test::TestEngine({{0, [](Engine& e) {
                               auto place = [&](const char* name, Vec3 at) -> SceneObject& {
                                   SceneObject& o = e.createObject(name);
                                   o.setLocalPosition(at);
                                   o.addComponent<BlobShadow>(2.0f, 4.0f, 0.8f);
                                   return o;
                               };
                               // Each of the other three breaks one condition only: "behind" is
                               // within the 90 m reach, "far" is straight ahead, and "parked" is
                               // near and in front but inactive.
                               place("ahead", {0, 0, 20});
                               place("behind", {0, 0, -30});
                               place("far", {0, 0, 400});
                               place("parked", {0, 0, 10}).setActive(false);
                           }}});
    engine->startScene(0);
    BlobShadows shadows;
    shadows.gather(*engine, Vec3(0, 2, 0), Vec3(0, 0, 1), 90.0f);
    // Stops the test here if nothing was gathered, before the first element is read.
    ASSERT_EQ(shadows.instances().size(), 1u);
    const ShapeInstance& drawn = shadows.instances()[0];
    // Element 14 of a column-major matrix is the z translation, so 20 identifies "ahead" as the
    // survivor.
    EXPECT_FLOAT_EQ(drawn.model[14], 20.0f);
    EXPECT_FLOAT_EQ(drawn.color[3], 0.8f);
}

}  // namespace
}  // namespace owl
