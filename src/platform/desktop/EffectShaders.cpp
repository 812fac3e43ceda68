#include "desktop/EffectShaders.h"

namespace owl::desktop {

// A unit square (x and z from -0.5 to 0.5) placed by its instance, its colour times its
// strength (alpha), thinned by the fog: added light, so the fog takes it away.
const char* const EffectShaders::vertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec2 vUv;
flat out vec3 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vUv = aPos.xz * 2.0;
    vColor = iColor.rgb * iColor.a * exp(-uFogDensity * distance(world.xyz, uCamPos));
    gl_Position = uViewProj * world;
}
)";

namespace {

const char* const fragmentBody = R"(
in vec2 vUv;
flat in vec3 vColor;
out vec4 fragColor;
void main() {
    float x = vUv.x, y = vUv.y;
#if defined(STREAK)
    // Soft across, brightest a little towards the light (+y), fading at both ends.
    float a = max(1.0 - x * x, 0.0);
    a *= a;
    float along = max(1.0 - y * y, 0.0) * (0.55 + 0.45 * y);
    a *= along * (0.6 + 0.4 * a);
#elif defined(RING)
    // A thin ring near the square's rim.
    float d = sqrt(x * x + y * y);
    float a = max(1.0 - abs(d - 0.78) * 7.0, 0.0);
    a *= a;
#elif defined(SPARK)
    // A hot thin line, its head (+y) white-hot.
    float a = max(1.0 - x * x, 0.0);
    a *= a * (0.35 + 0.65 * max(y, 0.0));
#else
    // A round glow falling off to nothing at the rim.
    float a = max(1.0 - (x * x + y * y), 0.0);
    a *= a;
#endif
    fragColor = vec4(vColor * a, 1.0);
}
)";

}  // namespace

std::string EffectShaders::fragment(EffectLook look) {
    std::string source = "#version 330 core\n";
    switch (look) {
        case EffectLook::Streak:
            source += "#define STREAK 1\n";
            break;
        case EffectLook::Ring:
            source += "#define RING 1\n";
            break;
        case EffectLook::Spark:
            source += "#define SPARK 1\n";
            break;
        case EffectLook::Glow:
            break;
    }
    return source + fragmentBody;
}

}  // namespace owl::desktop
