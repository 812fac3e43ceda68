/*
 * Assembles GLSL source strings without calling OpenGL. The vertex source joins a version line,
 * the shared instanced-square text and a main() whose vUv and vColor outputs feed the fragment
 * body. The fragment source puts at most one define ahead of that body, so the preprocessor leaves
 * a single look in the compiled shader.
 */
#include "desktop/EffectShaders.h"

#include "desktop/InstancedSquare.h"

namespace owl::desktop {

// A unit square (x and z from -0.5 to 0.5) placed by its instance, its colour times its
// strength (alpha), thinned by the fog: added light, so the fog takes it away.
std::string EffectShaders::vertex() {
    // kInstancedSquare has to supply aPos, iColor, uViewProj, placedCorner() and fogThrough().
    // Doubling aPos turns a corner at 0.5 into vUv 1, so the looks measure from the square's
    // centre.
    return std::string("#version 330 core\n") + kInstancedSquare + R"(
out vec2 vUv;
flat out vec3 vColor;
void main() {
    vec4 world = placedCorner();
    vUv = aPos.xz * 2.0;
    vColor = iColor.rgb * iColor.a * fogThrough(world);
    gl_Position = uViewProj * world;
}
)";
}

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
    // GLSL wants the version line before anything else, so the define follows it.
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
            // Without a define the body takes its #else branch.
            break;
    }
    return source + fragmentBody;
}

}  // namespace owl::desktop
