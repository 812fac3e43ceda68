#include "platform/desktop/SceneShaders.h"

namespace owl::desktop {

const char* const SceneShaders::shapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
flat out vec3 vLocalNormal;
flat out vec3 vColor;
flat out vec3 vEmissive;
flat out vec4 vParams;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 s = vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz));
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * (aNormal / (s * s));
    vLocal = aPos * s;
    vLocalNormal = aNormal;
    vColor = iColor.rgb;
    vEmissive = iEmissive.rgb;
    vParams = vec4(iParams.xyz, s.y);
    gl_Position = uViewProj * w;
}
)";

const char* const SceneShaders::shapeFragment = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vColor;
flat in vec3 vEmissive;
flat in vec4 vParams;
uniform vec3 uCamPos;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz, w = 1 / range^2
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb * intensity, w = cos of the outer cone (-2: point)
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz spot direction, w = cos of the inner cone
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uWetness;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 albedo = vColor;
    vec3 emit = vEmissive;
    float gloss = 0.0;

    if (vParams.x > 0.5 && abs(vLocalNormal.y) < 0.5) {
        // Facade: a grid of windows, some lit warm or cool, the rest dark glass.
        vec2 uv = vec2(abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x,
                       vLocal.y + 0.5 * vParams.w);
        vec2 cell = floor(uv / vec2(3.0, 3.4));
        vec2 f = fract(uv / vec2(3.0, 3.4));
        float win = step(0.22, f.x) * step(f.x, 0.78) * step(0.3, f.y) * step(f.y, 0.82)
                  * step(1.0, cell.y) * step(uv.y, vParams.w - 1.0);
        float face = dot(vLocalNormal, vec3(3.0, 0.0, 7.0));
        float r = hash(cell + vec2(vParams.z * 13.7 + face, vParams.z * 5.1));
        vec3 tint = mix(vec3(1.0, 0.66, 0.32), vec3(0.62, 0.78, 1.0), step(0.92, r));
        albedo = mix(albedo, vec3(0.02, 0.025, 0.04), win);
        emit += win * step(0.55, r) * tint * (0.55 + 0.6 * fract(r * 31.0));
        gloss = 0.5 * win;
    }
    if (vParams.y > 0.5) {
        // Wet asphalt: darker, with puddles that mirror the lights more sharply.
        float puddle = smoothstep(0.55, 0.75, hash(floor(vWorld.xz * 0.7)));
        albedo *= 0.55 - 0.2 * puddle;
        gloss = 0.45 + 0.35 * uWetness + 0.2 * puddle;
    }

    vec3 v = normalize(uCamPos - vWorld);
    vec3 lit = albedo * (vec3(0.035, 0.04, 0.07) * (0.7 + 0.3 * n.y)
                         + vec3(0.05, 0.06, 0.11) * max(dot(n, vec3(-0.3, 0.8, -0.5)), 0.0));
    float shininess = 8.0 + 120.0 * gloss;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = uLightPos[i].xyz - vWorld;
        float d2 = dot(l, l);
        float att = max(1.0 - d2 * uLightPos[i].w, 0.0);
        att *= att;
        l *= inversesqrt(max(d2, 1e-4));
        if (uLightColor[i].w > -1.5)
            att *= smoothstep(uLightColor[i].w, uLightDir[i].w, dot(-l, uLightDir[i].xyz));
        vec3 light = albedo * max(dot(n, l), 0.0);
        // Dry surfaces skip the highlight; most of the city is dry walls.
        if (gloss > 0.0) light += pow(max(dot(n, normalize(l + v)), 0.0), shininess) * gloss * 4.0;
        lit += uLightColor[i].rgb * att * light;
    }
    // The wet street mirrors the glow of the sky at grazing angles.
    lit += gloss * uFogColor * 0.8 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    lit += emit;

    float dist = length(uCamPos - vWorld);
    float fog = 1.0 - exp(-dist * uFogDensity);
    fragColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

const char* const SceneShaders::skyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SceneShaders::skyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uRain;
out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float h = dir.y;
    vec3 zenith = vec3(0.006, 0.010, 0.030);
    vec3 col = mix(uFogColor, zenith, smoothstep(-0.02, 0.5, h));
    float stars = step(0.9985, hash(floor(dir * 240.0))) * smoothstep(0.12, 0.4, h);
    col += stars * (1.0 - uRain) * vec3(0.55, 0.6, 0.7);
    fragColor = vec4(col, 1.0);
}
)";

const char* const SceneShaders::rainVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uTime;
out float vFade;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float id = float(gl_InstanceID);
    vec3 box = vec3(36.0, 18.0, 36.0);
    vec3 seed = vec3(hash(id * 1.17), hash(id * 2.31 + 4.0), hash(id * 3.77 + 9.0));
    vec3 p = seed * box;
    p.y = box.y * fract(seed.y - uTime * (0.9 + 0.3 * seed.x));
    // Wrap the rain box around the camera so the drops never run out.
    vec3 origin = uCamPos - 0.5 * box;
    p.xz = origin.xz + mod(p.xz - origin.xz, box.xz);
    p.y += uCamPos.y - 0.4 * box.y;
    if (gl_VertexID == 1) p += vec3(0.08, 0.55, 0.0);
    vFade = gl_VertexID == 1 ? 0.0 : 1.0;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const SceneShaders::rainFragment = R"(#version 330 core
in float vFade;
uniform float uDensity;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.55, 0.62, 0.75) * (0.25 + 0.35 * vFade) * uDensity, 1.0); }
)";

}  // namespace owl::desktop
