#pragma once
// GLSL 3.30 sources of the night look: shapes (lamps, headlights, lit windows, wet roads, fog),
// the sky with its city glow, and rain streaks.
namespace owl::desktop {

// Lights one fragment may be lit by; the renderer passes the ones that matter most.
inline constexpr int kMaxLights = 8;

struct SceneShaders {
    static const char* const shapeVertex;
    static const char* const shapeFragment;
    static const char* const skyVertex;
    static const char* const skyFragment;
    static const char* const rainVertex;
    static const char* const rainFragment;
};

}  // namespace owl::desktop
