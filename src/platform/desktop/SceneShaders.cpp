/*
 * Supplies the GLSL text for a night city. Shape shaders are assembled on request, with defines
 * for surface and light count put before a shared body, while most of the others are complete
 * literals. For a shape, the vertex stage turns per-instance attributes into world position, fog
 * and light indices; the fragment stage sums baked lamps, moving lights and glow, then applies
 * exposure and fog. The depth shader repeats the shape shader's position sums, and both mark
 * gl_Position invariant, so a change to one must be made to the other. Sky and stars land at depth
 * 1, so they show only behind shapes, under a depth test that lets equal depths pass.
 */
#include "desktop/SceneShaders.h"

#include "desktop/InstancedSquare.h"

namespace owl::desktop {

// Both shape shaders are compiled once per surface with FACADE or WET defined, and the fragment
// shader once more per number of moving lights (LIGHTS): a software rasteriser runs both sides
// of every branch, so each surface gets only its own code and each shape only its own lights.
const char* const SceneShaders::shapeVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
layout(location = 8) in vec4 iParams;  // x pattern seed
layout(location = 9) in vec4 iLights;  // indices into the light table, -1 for none
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
// The boxes' depth is laid first by the depth shader, which must land on the very same depths.
invariant gl_Position;
out vec3 vWorld;
// Wet ground is flat, so its normal need not be interpolated.
#ifdef WET
flat out vec3 vNormal;
#else
out vec3 vNormal;
#endif
out vec3 vLocal;
#ifdef WET
out vec2 vFog;  // x fog, y the sky's glow mirrored at grazing angles
#else
out float vFog;
#endif
flat out vec3 vLocalNormal;
flat out vec3 vColor;
flat out vec3 vEmissive;
flat out vec2 vPattern;  // seed, height
// Only the indices travel to the fragments: every value a triangle carries costs its set-up on
// the thread that also runs the game, and the light table itself is a handful of uniforms.
flat out vec4 vLights;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 s = vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz));
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * (aNormal / (s * s));
#ifdef WET
    vNormal = normalize(vNormal);
#endif
    vLocal = aPos * s;
    vLocalNormal = aNormal;
    vColor = iColor.rgb;
    vEmissive = iEmissive.rgb;
    vPattern = vec2(iParams.x, s.y);
    vLights = iLights;
    // Shapes are tiled small enough that fog read at the corners does not show.
    vec3 toCam = uCamPos - w.xyz;
    float dist = length(toCam);
#ifdef WET
    // The glow changes slowly across a tile, so it is read at the corners like the fog.
    float grazing = 1.0 - max(dot(vNormal, toCam) / max(dist, 1e-4), 0.0);
    grazing *= grazing;
    vFog = vec2(1.0 - exp(-dist * uFogDensity), grazing * grazing);
#else
    vFog = 1.0 - exp(-dist * uFogDensity);
#endif
    gl_Position = uViewProj * w;
}
)";

// Window cells are 3 wide and 3.4 high, counted from the box's foot, and cell row 0 is left to the
// shops: on a facade 10 high, a point 5 up gives 5 / 3.4 = 1.47, so row 1, 0.47 of the way up and
// within a pane. A moving light fades as (1 - d2 / range^2) squared: at half its range that is
// 0.75 * 0.75 = 0.56. Points have cone scale 0 and offset 1, so t stays 1 and the cone changes
// nothing. The exposure keeps 1 at 1, lifts 0.1 to about 0.17 and stays below 2.25 however bright
// the input.
const char* const SceneShaders::shapeFragmentBody = R"(
#define MAX_LIGHTS 32
in vec3 vWorld;
#ifdef WET
flat in vec3 vNormal;
#else
in vec3 vNormal;
#endif
in vec3 vLocal;
#ifdef WET
in vec2 vFog;
#else
in float vFog;
#endif
flat in vec3 vLocalNormal;
flat in vec3 vColor;
flat in vec3 vEmissive;
flat in vec2 vPattern;
flat in vec4 vLights;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz, w = 1 / range^2
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb * intensity, w = cone scale
uniform vec4 uLightCone[MAX_LIGHTS];   // xyz spot direction, w = cone offset (points: 0, 1)
// The fixed lamps' light baked over the ground: r sqrt of its strength, gb the x and z of the
// direction it comes from, seen at street level.
uniform sampler2D uLampCells;
uniform vec4 uLampMap;    // xy world x, z of the map's corner; zw 1 / its extent
uniform vec3 uLampColor;  // what a strength of 1 stands for
uniform float uLampHeightInverse;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uWetness;
out vec4 fragColor;

// A few multiplies instead of a sine: the same scatter of lit windows and puddles.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

// The night's exposure: the dim street lifted a little so shapes read against it, bright lamps and
// windows rolled off gently instead of clipping to flat white.
// A division, not an exponential: this runs for every fragment drawn.
vec3 exposed(vec3 c) { return c * (1.8 / (1.0 + 0.8 * c)); }

void main() {
#ifdef WET
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
#else
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#endif
    vec3 albedo = vColor;
    vec3 emit = vEmissive;
    // Read between the cells' centres along a smoothstep instead of a straight line: plain
    // linear filtering bends the light at every cell edge and the lamp pools show the grid.
    vec2 cells = vec2(textureSize(uLampCells, 0));
    vec2 texel = (vWorld.xz - uLampMap.xy) * uLampMap.zw * cells + 0.5;
    vec2 corner = floor(texel);
    vec2 within = texel - corner;
    within *= within * (3.0 - 2.0 * within);
    vec4 lampCell = texture(uLampCells, (corner + within - 0.5) / cells);
#ifdef FACADE
    // A grid of windows, some lit warm or cool, the rest dark glass; roofs stay plain.
    float side = step(abs(vLocalNormal.y), 0.5);
    vec2 uv = vec2(abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x, vLocal.y + 0.5 * vPattern.y);
    vec2 cellUv = uv * vec2(1.0 / 3.0, 1.0 / 3.4);
    vec2 cell = floor(cellUv);
    vec2 f = cellUv - cell;
    float upper = step(1.0, cell.y) * step(uv.y, vPattern.y - 1.0) * side;
    float win = step(0.22, f.x) * step(f.x, 0.78) * step(0.3, f.y) * step(f.y, 0.82) * upper;
    // A pale frame round each window, so the grid reads as windows and not as holes.
    float frame = step(0.18, f.x) * step(f.x, 0.82) * step(0.25, f.y) * step(f.y, 0.87) * upper
                - win;
    float face = dot(vLocalNormal, vec3(3.0, 0.0, 7.0));
    float r = hash(cell + vec2(vPattern.x * 13.7 + face, vPattern.x * 5.1));
    vec3 tint = mix(vec3(1.0, 0.66, 0.32), vec3(0.62, 0.78, 1.0), step(0.92, r));
    albedo = mix(albedo, albedo * 1.5 + 0.025, frame);
    albedo = mix(albedo, vec3(0.02, 0.025, 0.04), win);
    emit += win * step(0.55, r) * tint * (0.55 + 0.6 * fract(r * 31.0));
    // Shops along the ground floor: wide panes, most of them lit, under a glowing sign.
    float shopX = uv.x * (1.0 / 6.0);
    float shop = floor(shopX), fs = shopX - shop;
    float rs = hash(vec2(shop + face * 3.1, vPattern.x * 7.7 + 1.3));
    float ground = side * step(uv.y, 3.0);
    float pane = step(0.08, fs) * step(fs, 0.92) * step(0.35, uv.y) * step(uv.y, 2.5) * ground;
    float sign = step(0.12, fs) * step(fs, 0.88) * step(2.62, uv.y) * step(uv.y, 2.95) * ground
               * step(0.4, rs);
    vec3 shopLight = mix(vec3(0.9, 0.6, 0.3), vec3(0.35, 0.6, 0.75), step(0.8, rs));
    vec3 signColor = mix(vec3(0.9, 0.15, 0.2), vec3(0.1, 0.7, 0.55), step(0.65, fract(rs * 17.0)));
    albedo = mix(albedo, vec3(0.03, 0.03, 0.035), pane);
    emit += pane * step(0.4, rs) * shopLight * (0.2 + 0.15 * fract(rs * 5.0)) + sign * signColor * 0.6;
#endif
#ifdef WET
    // Wet asphalt: darker, with puddles that mirror the lights more sharply.
    // The puddles come baked with the lamps' light, in the same texel.
    float puddle = lampCell.a;
    albedo *= 0.55 - 0.2 * puddle;
    float gloss = 0.45 + 0.35 * uWetness + 0.2 * puddle;
    vec3 v = normalize(uCamPos - vWorld);
    // pow(h, shininess) near its peak, with one exponential instead of two.
    float sharpness = (8.0 + 120.0 * gloss) * 1.442695;
    vec3 shine = vec3(0.0);
    // Dry asphalt mirrors the moving lights, low over the road, only faintly: at full strength
    // a headlight beam's edge cut across its highlight draws a hard bright arc on the road.
    float beamGloss = 0.25 + 0.75 * uWetness;
#endif

    vec3 diffuse = vec3(0.035, 0.04, 0.07) * (0.7 + 0.3 * n.y)
                 + vec3(0.05, 0.06, 0.11) * max(dot(n, vec3(-0.3, 0.8, -0.5)), 0.0);
    // The street lamps, baked: one light from one direction. Seen from above the lamps it comes
    // from below, and it fades out between twice and three times their height.
    vec2 across = lampCell.gb * 2.0 - 1.0;
    float heightShare = vWorld.y * uLampHeightInverse;
    vec3 toLamps = vec3(across.x, sqrt(max(1.0 - dot(across, across), 0.0)) * (1.0 - heightShare),
                        across.y);
    toLamps *= inversesqrt(max(dot(toLamps, toLamps), 1e-4));
    vec3 lamps = uLampColor * (lampCell.r * lampCell.r * clamp(3.0 - heightShare, 0.0, 1.0));
    diffuse += lamps * max(dot(n, toLamps), 0.0);
#ifdef WET
    shine += lamps * exp2(sharpness * (max(dot(n, normalize(toLamps + v)), 0.0) - 1.0));
#endif
    // The shape's moving lights, strongest first. Each shape is drawn by the shader built for
    // its number of them, so the loop has a fixed count and no fragment runs an empty round.
    for (int k = 0; k < LIGHTS; ++k) {
        int i = int(vLights[k]);
        vec4 p = uLightPos[i], c = uLightColor[i], cone = uLightCone[i];
        vec3 l = p.xyz - vWorld;
        float d2 = dot(l, l);
        l *= inversesqrt(max(d2, 1e-4));
        float att = max(1.0 - d2 * p.w, 0.0);
        // Inside a spot's cone, faded from its outer to its inner edge; points have no cone.
        float t = clamp(dot(l, cone.xyz) * c.w + cone.w, 0.0, 1.0);
        vec3 light = c.rgb * (att * att * t * t * (3.0 - 2.0 * t));
        diffuse += light * max(dot(n, l), 0.0);
#ifdef WET
        shine += light * (beamGloss * exp2(sharpness * (max(dot(n, normalize(l + v)), 0.0) - 1.0)));
#endif
    }
    vec3 lit = albedo * diffuse + emit;
#ifdef WET
    // The wet street mirrors the lights and, at grazing angles, the glow of the sky.
    lit += gloss * (4.0 * shine + uFogColor * (0.8 * vFog.y));
    fragColor = vec4(mix(exposed(lit), uFogColor, vFog.x), 1.0);
#else
    fragColor = vec4(mix(exposed(lit), uFogColor, vFog), 1.0);
#endif
}
)";

namespace {

// Builds one shader's source from a body that has no version line of its own. A facade reached by
// two lights starts with the version, then LIGHTS 2, then FACADE 1. A surface that is neither
// facade nor wet road gets no surface define and takes the plain branches.
std::string forSurface(Surface surface, const char* body, int lights = 0) {
    // GLSL allows only blanks and comments before the version line, so it must stay ahead of the
    // defines. LIGHTS is defined for vertex shaders too, which do not read it, hence the default
    // of 0.
    std::string source = "#version 330 core\n#define LIGHTS " + std::to_string(lights) + "\n";
    if (surface == Surface::Facade) source += "#define FACADE 1\n";
    if (surface == Surface::WetRoad) source += "#define WET 1\n";
    return source + body;
}

}  // namespace

// Pair this only with a fragment shader of the same surface. WET turns vFog from a float into a
// vec2 and makes vNormal flat, so a wet stage and a dry one disagree on their interface and do not
// link.
std::string SceneShaders::shapeVertex(Surface surface) {
    return forSurface(surface, shapeVertexBody);
}

// The loop reads vLights[0] up to vLights[lights - 1], so `lights` must lie between 0 and 4, and a
// shape drawn with this shader needs that many real indices at the front of its iLights. An index
// of -1 inside the count would read outside the light arrays. With 0 the loop body never runs and
// only the baked lamps and the ambient terms light the shape.
std::string SceneShaders::shapeFragment(Surface surface, int lights) {
    return forSurface(surface, shapeFragmentBody, lights);
}

// Only where a shape lies, with the shape shader's own sums, for the depth laid before shading.
const char* const SceneShaders::depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
}
)";

// No colour is output, so whatever reached a colour buffer would be undefined: colour writes have
// to be off while this runs. The depth comes from the rasterised position alone, as nothing here
// discards a fragment or changes its depth.
const char* const SceneShaders::depthFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen without a diagonal seam. uInvViewProj must be the inverse
// of the matrix the scene was drawn with, or the sky slides against the shapes. The cut takes
// effect only while GL_CLIP_DISTANCE0 is enabled, and drops the side where the distance is
// negative. With z and w both 1 the triangle lies exactly on the far plane.
const char* const SceneShaders::skyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec4 uSkyBand;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far plane is flat, so its world points interpolate linearly across the screen.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCamPos;
    // Cut where the sky is plain haze, which the clear colour gives already.
    gl_ClipDistance[0] = dot(uSkyBand.xyz, vDir) + uSkyBand.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised here because interpolation leaves it at varying lengths. Its height
// h then blends fog colour into zenith between -0.02 and 0.5. The moon's thresholds are cosines:
// full disc within about 1.4 degrees of its centre, gone by 1.7, while the halo halves at a cosine
// of 1 - 1/80, about 9 degrees out. Towers are mixed in last, so they cover the gradient behind
// them; their tops stay between 0.015 and 0.085, well below the moon at 0.32. Each tower column is
// 1/60 radian wide and holds five window columns.
const char* const SceneShaders::skyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uFogColor;
out vec4 fragColor;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    vec3 dir = vDir * inversesqrt(dot(vDir, vDir));
    float h = dir.y;
    vec3 zenith = vec3(0.006, 0.010, 0.030);
    vec3 sky = mix(uFogColor, zenith, smoothstep(-0.02, 0.5, h));
    // The moon, low over the city, with a faint halo in the haze.
    float moon = dot(dir, normalize(vec3(-0.55, 0.32, 0.77)));
    sky += vec3(0.05, 0.06, 0.08) * exp2(80.0 * (moon - 1.0));
    sky = mix(sky, vec3(0.85, 0.86, 0.8), smoothstep(0.99955, 0.9997, moon));
    // Distant towers on the horizon: a row of dark blocks of scattered heights, a few windows lit.
    float around = atan(dir.z, dir.x) * 60.0;
    float column = floor(around);
    float top = 0.015 + 0.07 * hash(column * 1.7) * hash(floor(around * 0.2) + 0.3);
    float windows = step(0.6, fract(around * 5.0)) * step(0.5, fract(h * 260.0))
                  * step(0.82, hash(floor(around * 5.0) * 3.1 + floor(h * 260.0) * 7.3));
    vec3 towers = uFogColor * 0.55 + windows * vec3(0.22, 0.16, 0.08);
    sky = mix(sky, towers, step(h, top) * step(-0.05, h));
    fragColor = vec4(sky, 1.0);
}
)";

// Each star is made from its vertex id alone, so the draw's vertex count sets how many there are,
// and the same id gives the same star every frame. The radius r keeps the direction at unit
// length: a height y of 0.6 gives r = 0.8. Heights start at 0.14, above the tallest horizon tower
// at 0.085, and the smoothstep dims the lowest stars almost to nothing. The w of 0 drops the
// camera's translation, so stars turn with the view but do not shift as the camera moves, and xyww
// makes the depth exactly 1.
const char* const SceneShaders::starVertex = R"(#version 330 core
uniform mat4 uViewProj;
out float vBright;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float id = float(gl_VertexID);
    float a = 6.2831853 * hash(id * 1.31 + 0.7);
    float y = mix(0.14, 0.95, hash(id * 2.17 + 3.1));
    float r = sqrt(1.0 - y * y);
    vec3 dir = vec3(r * cos(a), y, r * sin(a));
    vBright = (0.35 + 0.65 * hash(id * 5.3 + 1.9)) * smoothstep(0.12, 0.4, y);
    // A direction, not a point: stars sit at infinity, on the far plane.
    vec4 p = uViewProj * vec4(dir, 0.0);
    gl_Position = p.xyww;
}
)";

// Brightness scales the colour while alpha stays 1, so a faint star is a dark point, not a
// transparent one; blending by alpha would not soften it.
const char* const SceneShaders::starFragment = R"(#version 330 core
in float vBright;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.55, 0.6, 0.7) * vBright, 1.0); }
)";

// A blob shadow: a soft dark disc over the unit square, thinned by the fog like the ground.
std::string SceneShaders::shadowVertex() {
    // The shared text follows the version line and has to declare aPos, iColor, uViewProj,
    // placedCorner and fogThrough, which main uses. Doubling the unit square's -0.5 to 0.5 makes
    // vDisc run from -1 to 1 with the centre at 0, the scale the fragment shader measures its
    // radius in. Darkness is flat, so a triangle takes the fog of one of its corners.
    return std::string("#version 330 core\n") + kInstancedSquare + R"(
out vec2 vDisc;
flat out float vDarkness;
void main() {
    vec4 world = placedCorner();
    vDisc = aPos.xz * 2.0;
    vDarkness = iColor.a * fogThrough(world);
    gl_Position = uViewProj * world;
}
)";
}

// Full darkness holds to a radius of 0.5, half is left at 0.75 and none from 1 outwards, so the
// square's corners, at about 1.41, stay invisible. The colour is black and the strength sits in
// alpha, so it needs blending by source alpha to darken the ground.
const char* const SceneShaders::shadowFragment = R"(#version 330 core
in vec2 vDisc;
flat in float vDarkness;
out vec4 fragColor;
void main() {
    // Dark out to the body's edge, then fading to nothing at the patch's rim.
    float d = length(vDisc);
    fragColor = vec4(0.0, 0.0, 0.0, vDarkness * (1.0 - smoothstep(0.5, 1.0, d)));
}
)";

// Each instance is one streak of two vertices, both hashed from the instance id so they agree on
// the drop; vertex 1 is then raised by 0.55 as the faded tail. That offset comes after the
// wrapping, or a streak could be torn across the box's edge. Sideways the wrap moves a drop by
// whole box widths, so it stays put in the world as the camera passes: a drop at x = 12 with the
// camera at 100 has origin 82, and mod(-70, 36) = 2 puts it at 84, two widths along. Vertically
// the box follows the camera, from 7.2 below to 10.8 above.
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

// The factor runs from 0.6 at the streak's lower end to 0.25 at its tail. Density scales the
// colour and not alpha, so thin rain disappears only under additive blending, where black adds
// nothing.
const char* const SceneShaders::rainFragment = R"(#version 330 core
in float vFade;
uniform float uDensity;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.55, 0.62, 0.75) * (0.25 + 0.35 * vFade) * uDensity, 1.0); }
)";

// The scene's own target copied onto the window: one quad, unfiltered.
// Two triangles, not a strip: a software rasteriser recognises a pair of triangles as a rectangle.
const char* const SceneShaders::upscaleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // Of the corners (0, 0) (1, 0) (0, 1) (1, 1).
    const int corners[6] = int[6](0, 1, 2, 2, 1, 3);
    int corner = corners[gl_VertexID];
    vUv = vec2(float(corner & 1), float(corner >> 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sharp doubling relies on the scene texture using nearest filtering. From 640 texels to 1280
// pixels, pixels 4 and 5 fall at 2.25 and 2.75 and both show texel 2.
const char* const SceneShaders::upscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

}  // namespace owl::desktop
