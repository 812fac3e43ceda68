#pragma once
// The elements the night look is made of, so each can be left out of the picture to measure what
// it costs (OWL_LOOK_OFF=furniture,carlights,...). Shapes, lights and shadows are Base unless
// their builder marks them; the shadows and the sky are the renderer's own and carry no mark.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace owl {

class SceneObject;

enum class LookPart : std::uint8_t {
    Base,         // the city, the buses' bodies, the obstacles: never left out
    Shadows,      // the blob shadows under vehicles and people
    Furniture,    // benches, bins, trees, shelters, traffic lights
    CarLights,    // the cars' head and tail light pools
    BusLights,    // the buses' headlight beams
    People,       // passengers and pedestrians
    Cars,         // the cars' bodies and wheels
    Sky,          // the sky's gradient, moon, stars and skyline
    Display,      // the buses' destination displays
    BakedCity,    // the buildings drawn as baked meshes (off: drawn as shapes, to compare)
    Reflections,  // the wet road's mirrored lights in rain
    Splashes,     // the raindrops' rings on the ground
    Sparks,       // the sparks and flash of a knock against an obstacle
    Spray,        // the mist the bus's tyres throw off a wet road
};

// A set of parts, one bit each.
using LookParts = std::uint32_t;

[[nodiscard]] constexpr LookParts lookBit(LookPart part) noexcept {
    return LookParts{1} << static_cast<unsigned>(part);
}

struct LookSwitches {
    LookParts off = 0;
    std::vector<std::string> unknown;  // names in the list that are no part
};

// The parts a comma list names ("shadows,furniture"); spaces around a name are ignored, and
// Base cannot be named.
[[nodiscard]] LookSwitches parseLookOff(std::string_view list);
// The names a list may use, comma-separated, for the help text.
[[nodiscard]] std::string lookPartNames();

// Marks every shape, light and shadow in the tree under `root` (itself included) as `part`.
void markLookPart(SceneObject& root, LookPart part);

}  // namespace owl
