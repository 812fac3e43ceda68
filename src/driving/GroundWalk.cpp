#include "driving/GroundWalk.h"

#include "core/SceneObject.h"

namespace owl {

void walkOnGroundTowards(SceneObject& walker, const Vec3& target, float step) {
    const Vec3 here = walker.position();
    // The door point and the drop-off point may sit a little above or below the walker's
    // feet (a bus on its springs); a person never climbs or leans to reach them.
    const Vec3 level(target.x, here.y, target.z);
    // Once there, a walker keeps the heading it arrived with.
    const Quat facing =
        glm::length(level - here) > 1e-4f ? lookRotation(level - here) : walker.rotation();
    walker.setWorldPose(moveTowards(here, level, step), facing);
}

}  // namespace owl
