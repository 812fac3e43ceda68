// The band of the screen the sky is drawn on: it never cuts off a direction at or above the
// lowest elevation drawn, whatever way the camera turns, and still leaves out the ground below.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "render/SkyBand.h"

namespace owl {
namespace {

constexpr float kLowest = 0.06f;

struct Camera {
    const char* name;
    Vec3 eye, target, up;
};

glm::mat4 viewProj(const Camera& c) {
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 600.0f) *
           glm::lookAt(c.eye, c.target, c.up);
}

// The direction from the eye through a point of the screen (NDC x, y).
Vec3 through(const glm::mat4& vp, const Vec3& eye, float x, float y) {
    const glm::vec4 far = glm::inverse(vp) * glm::vec4(x, y, 1.0f, 1.0f);
    return Vec3(far) / far.w - eye;
}

TEST(SkyBand, KeepsEveryDirectionOnScreenNoLowerThanTheLowestWhateverTheCamera) {
    const Camera cameras[] = {
        {"level", {0, 2, 0}, {0, 2, -10}, {0, 1, 0}},
        {"chase, pitched down", {5, 6, 5}, {-5, 3, -10}, {0, 1, 0}},
        {"pitched up", {0, 2, 0}, {3, 6, -10}, {0, 1, 0}},
        {"rolled with the bus", {0, 3, 0}, {0, 2, -10}, glm::normalize(Vec3(0.35f, 1, 0))},
        {"looking down steeply", {0, 40, 0}, {1, 0, -2}, {0, 1, 0}},
    };
    for (const Camera& c : cameras) {
        const glm::mat4 vp = viewProj(c);
        const SkyBand band(vp, c.eye, kLowest);
        int cut = 0;
        for (int i = 0; i <= 60; ++i)
            for (int j = 0; j <= 60; ++j) {
                const Vec3 d = through(vp, c.eye, i / 30.0f - 1.0f, j / 30.0f - 1.0f);
                if (glm::normalize(d).y >= -kLowest) {
                    EXPECT_TRUE(band.keeps(d)) << c.name << " at " << i << ", " << j;
                } else if (!band.keeps(d)) {
                    ++cut;
                }
            }
        if (std::string(c.name) == "looking down steeply") {
            EXPECT_EQ(band.plane(), glm::vec4(0, 0, 0, 1)) << "no line holds the sky here";
        } else if (std::string(c.name) != "pitched up") {
            EXPECT_GT(cut, 61 * 61 / 4) << c.name << ": the ground below is left out";
        }
    }
}

}  // namespace
}  // namespace owl
