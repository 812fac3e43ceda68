/*
 * Holds the city's GLSL and assembles a complete source for a given number of moving lights. The
 * vertex stage passes on the baked normal, colour and ambient light unblended and works out the
 * fog and light map position. The fragment stage lights the wall with the ambient light, the lamps
 * and the moving lights, adds the windows' own glow, then applies exposure and fog. The two stages
 * share their varyings by name and type, so these must be changed together.
 */
#include "desktop/CityShaders.h"

namespace owl::desktop {

// Compiled once per number of moving lights (LIGHTS): without any, a fragment is two texture
// reads (its window and the lamps' light), a few multiplies and the fog.
const char* const CityShaders::vertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aAtlas;
layout(location = 3) in vec3 aColor;
layout(location = 4) in vec3 aAmbient;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
uniform vec4 uLampMap;  // xy world x, z of the light map's corner; zw 1 / its extent
out vec2 vAtlas;
out vec3 vWorld;
out vec2 vLampUv;
out float vFog;
flat out vec3 vNormal;
flat out vec3 vColor;
flat out vec3 vAmbient;
void main() {
    vAtlas = aAtlas;
    vWorld = aPos;
    vLampUv = (aPos.xz - uLampMap.xy) * uLampMap.zw;
    vFog = 1.0 - exp(-distance(uCamPos, aPos) * uFogDensity);
    vNormal = aNormal;
    vColor = aColor;
    vAmbient = aAmbient;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const CityShaders::fragmentBody = R"(
#define MAX_LIGHTS 32
in vec2 vAtlas;
in vec3 vWorld;
in vec2 vLampUv;
in float vFog;
flat in vec3 vNormal;
flat in vec3 vColor;
flat in vec3 vAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz, w = 1 / range^2
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb * intensity, w = cone scale
uniform vec4 uLightCone[MAX_LIGHTS];   // xyz spot direction, w = cone offset (points: 0, 1)
uniform vec4 uBoxLights;               // the lights of the boxes drawn, in the table
#endif
uniform sampler2D uFacades;
// The fixed lamps' light over the ground (see the shape shader): r sqrt of its strength, gb
// the x and z of the direction it comes from.
uniform sampler2D uLampCells;
uniform vec3 uLampColor;
uniform float uLampHeightInverse;
uniform vec3 uFogColor;
out vec4 fragColor;

const vec3 kGlass = vec3(0.02, 0.025, 0.04);

// The night's exposure, as the shapes have it.
vec3 exposed(vec3 c) { return c * (1.8 / (1.0 + 0.8 * c)); }

void main() {
    // rgb what the windows, shops and signs give off (halved); a the wall colour's factor
    // (halved): 1 on the wall, 1.5 on a window's frame, 0 on its glass.
    vec4 texel = texture(uFacades, vAtlas);
    float wall = 2.0 * texel.a;
    float frame = max(wall - 1.0, 0.0);
    vec3 albedo = wall * vColor + max(1.0 - wall, 0.0) * kGlass + frame * 0.05;
    // The street lamps, from one direction, fading out between twice and three times their
    // height, as on every other shape.
    vec4 lampCell = texture(uLampCells, vLampUv);
    vec2 across = lampCell.gb * 2.0 - 1.0;
    float heightShare = vWorld.y * uLampHeightInverse;
    vec3 toLamps = vec3(across.x, sqrt(max(1.0 - dot(across, across), 0.0)) * (1.0 - heightShare),
                        across.y);
    float facing = max(dot(vNormal, toLamps), 0.0) * inversesqrt(max(dot(toLamps, toLamps), 1e-4));
    vec3 light = vAmbient
               + uLampColor * (lampCell.r * lampCell.r * clamp(3.0 - heightShare, 0.0, 1.0) * facing);
#if LIGHTS > 0
    for (int k = 0; k < LIGHTS; ++k) {
        int i = int(uBoxLights[k]);
        vec4 p = uLightPos[i], c = uLightColor[i], cone = uLightCone[i];
        vec3 l = p.xyz - vWorld;
        float d2 = dot(l, l);
        l *= inversesqrt(max(d2, 1e-4));
        float att = max(1.0 - d2 * p.w, 0.0);
        float t = clamp(dot(l, cone.xyz) * c.w + cone.w, 0.0, 1.0);
        light += c.rgb * (att * att * t * t * (3.0 - 2.0 * t)) * max(dot(vNormal, l), 0.0);
    }
#endif
    vec3 lit = albedo * light + 2.0 * texel.rgb;
    fragColor = vec4(mix(exposed(lit), uFogColor, vFog), 1.0);
}
)";

namespace {

// GLSL wants the version line before anything else, so the define goes between it and the body;
// this is why the bodies carry no version line of their own.
std::string withLights(const char* body, int lights) {
    return "#version 330 core\n#define LIGHTS " + std::to_string(lights) + "\n" + body;
}

}  // namespace

// The vertex body does not use LIGHTS, so its sources differ only in the define.
std::string CityShaders::vertex(int lights) {
    return withLights(vertexBody, lights);
}

// The count must lie between 0 and 4, because the loop reads each light's index from one component
// of the vec4 uBoxLights. At 0 the light uniforms and the loop drop out.
std::string CityShaders::fragment(int lights) {
    return withLights(fragmentBody, lights);
}

}  // namespace owl::desktop
