#pragma once
// How people walk in the driving scene: upright on the ground they stand on, turning about the
// vertical only, at most `step` units towards the point under (or above) `target`.
#include "core/Math.h"

namespace owl {

class SceneObject;

void walkOnGroundTowards(SceneObject& walker, const Vec3& target, float step);

}  // namespace owl
