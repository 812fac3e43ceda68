#pragma once
// A linear RGBA colour, shared by the UI widgets and the scene's shapes and lights.
namespace owl {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace owl
