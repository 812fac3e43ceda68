#pragma once
// GLSL 3.30 sources of the night look: shapes (lamps, headlights, lit windows, wet roads, fog),
// the sky with its city glow, stars, and rain streaks.
#include <string>

#include "render/ShapeBatches.h"

namespace owl::desktop {

struct SceneShaders {
    static const char* const shapeVertexBody;    // without its version line
    static const char* const shapeFragmentBody;  // without its version line
    // The shape shaders of one surface; the fragment shader for shapes that `lights` moving
    // lights reach.
    static std::string shapeVertex(Surface surface);
    static std::string shapeFragment(Surface surface, int lights);
    // Depth alone, at the same depths as the shape shaders.
    static const char* const depthVertex;
    static const char* const depthFragment;
    static const char* const skyVertex;
    static const char* const skyFragment;
    static const char* const starVertex;
    static const char* const starFragment;
    static std::string shadowVertex();
    static const char* const shadowFragment;
    static const char* const rainVertex;
    static const char* const rainFragment;
    static const char* const upscaleVertex;
    static const char* const upscaleFragment;
};

}  // namespace owl::desktop
