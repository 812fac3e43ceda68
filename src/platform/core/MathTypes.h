#pragma once
// The vector and rotation types by name only, for headers that pass them without doing maths.
#include <glm/fwd.hpp>

namespace owl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

}  // namespace owl
