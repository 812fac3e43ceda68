#pragma once
// What the blob shadows' and the effects' vertex shaders share: a unit square (x and z from
// -0.5 to 0.5) placed by its instance, read in GlMesh's instance layout, and the fog between
// it and the eye. GLSL 3.30, without a version line.
namespace owl::desktop {

inline constexpr const char* kInstancedSquare = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
// Where this corner of the square lands in the world.
vec4 placedCorner() { return mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0); }
// The share of what lies at `world` that the fog lets through to the eye.
float fogThrough(vec4 world) { return exp(-uFogDensity * distance(world.xyz, uCamPos)); }
)";

}  // namespace owl::desktop
