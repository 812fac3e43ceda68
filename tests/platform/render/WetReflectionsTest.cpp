// A light mirrored in the wet street lies on the ground between the light's foot and the
// camera, around the mirror point; only lights in front of the camera are mirrored, and only
// in rain.
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include "core/SceneObject.h"
#include "render/LightSource.h"
#include "render/WetReflections.h"
#include "support/TestEngine.h"

namespace owl {
namespace {

// Where `p` lies along the ground from under the eye (0) to the light's foot (1), and how far
// off that line.
struct OnLine {
    float along, off;
};
OnLine onLine(const Vec3& p, const Vec3& eye, const Vec3& light) {
    const Vec2 a(eye.x, eye.z), b(light.x, light.z), q(p.x, p.z);
    const Vec2 ab = b - a;
    const float t = glm::dot(q - a, ab) / glm::dot(ab, ab);
    return {t, glm::length(q - (a + ab * t))};
}

TEST(WetReflections, AStreakLiesOnTheGroundBetweenTheLightsFootAndTheCamera) {
    struct Case {
        const char* what;
        Vec3 light, eye;
    };
    const Case cases[] = {
        {"a lamp head ahead of the chase view", Vec3(4, 6, 30), Vec3(0, 3.5f, 0)},
        {"a headlight close by", Vec3(-2, 0.9f, 8), Vec3(0, 3.5f, 0)},
        {"a lamp far off to the side", Vec3(-40, 6, 45), Vec3(10, 2, -5)},
        {"from the driver's seat", Vec3(1, 6, 12), Vec3(0, 1.8f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReflectionStreak s = WetReflections::streak(c.light, c.eye);
        ASSERT_GT(s.width, 0.0f);
        const float mirror = c.eye.y / (c.eye.y + c.light.y);
        const OnLine nearEye = onLine(s.nearEye, c.eye, c.light);
        const OnLine nearLight = onLine(s.nearLight, c.eye, c.light);
        for (const Vec3& end : {s.nearEye, s.nearLight})
            EXPECT_FLOAT_EQ(end.y, WetReflections::kGround);
        EXPECT_GE(nearEye.along, 0.0f);
        EXPECT_LE(nearLight.along, 1.0f + 1e-5f);
        EXPECT_LT(nearEye.along, mirror);
        EXPECT_GT(nearLight.along, mirror);
        EXPECT_LT(nearEye.off, 1e-3f);
        EXPECT_LT(nearLight.off, 1e-3f);
    }
    // A light at or under the ground, or right above the eye, has no mirror image to show.
    EXPECT_EQ(WetReflections::streak(Vec3(5, 0, 5), Vec3(0, 3, 0)).width, 0.0f);
    EXPECT_EQ(WetReflections::streak(Vec3(0, 6, 0), Vec3(0, 3, 0)).width, 0.0f);
}

TEST(WetReflections, OnlyLightsInFrontAreMirroredAndOnlyInRain) {
    auto engine = test::TestEngine(
        {{0, [](Engine& e) {
              auto lamp = [&](const char* name, Vec3 at) -> SceneObject& {
                  SceneObject& o = e.createObject(name);
                  o.setLocalPosition(at);
                  o.addComponent<LightSource>(LightKind::Point, Color{1, 0.75f, 0.45f, 1}, 18, 1.6f)
                      .fixed = true;
                  return o;
              };
              lamp("ahead", {3, 6, 25});
              lamp("behind", {0, 6, -20});
              lamp("far", {0, 6, 300});
              lamp("off", {0, 6, 10}).setActive(false);
          }}});
    engine->startScene(0);
    const Vec3 eye(0, 3, 0), forward(0, 0, 1);
    WetReflections reflections;
    reflections.gather(*engine, eye, forward, 0.0f);
    EXPECT_TRUE(reflections.instances().empty());
    reflections.gather(*engine, eye, forward, 1.0f);
    ASSERT_EQ(reflections.instances().size(), 1u);
    const ShapeInstance& drawn = reflections.instances()[0];
    const glm::mat4 m = glm::make_mat4(drawn.model);
    // The quad's far edge (+z) points towards the light, its corners on the ground.
    const Vec3 towardsLight = Vec3(m * glm::vec4(0, 0, 0.5f, 1));
    const Vec3 towardsEye = Vec3(m * glm::vec4(0, 0, -0.5f, 1));
    EXPECT_GT(onLine(towardsLight, eye, Vec3(3, 6, 25)).along,
              onLine(towardsEye, eye, Vec3(3, 6, 25)).along);
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
            EXPECT_NEAR((m * glm::vec4(x, 0, z, 1)).y, WetReflections::kGround, 1e-4f);
    EXPECT_GT(drawn.color[3], 0.0f);
}

}  // namespace
}  // namespace owl
