#pragma once
// GLSL 3.30 sources of the baked city: facades whose windows are read from the FacadeAtlas and
// whose lamps from the light map, with the night's light baked in their vertices, plus the
// moving lights and the fog.
#include <string>

namespace owl::desktop {

struct CityShaders {
    static const char* const vertexBody;    // without its version line
    static const char* const fragmentBody;  // without its version line
    // The shaders for chunks that `lights` moving lights reach.
    static std::string vertex(int lights);
    static std::string fragment(int lights);
};

}  // namespace owl::desktop
