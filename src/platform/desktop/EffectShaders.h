#pragma once
// GLSL 3.30 sources of the additive touches over the drawn scene: the wet road's mirrored
// lights, raindrop rings, sparks and their flash. One vertex shader places the unit squares;
// each look has a fragment shader of its own, so no fragment runs another look's sums.
#include <string>

namespace owl::desktop {

enum class EffectLook { Streak, Ring, Spark, Glow };

struct EffectShaders {
    [[nodiscard]] static std::string vertex();
    [[nodiscard]] static std::string fragment(EffectLook look);
};

}  // namespace owl::desktop
