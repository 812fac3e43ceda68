#pragma once
// The three buses of the garage (assets/buses.json): name, paint, and what the vehicle is made
// of (size, mass, wheels, starting angular drag and engine torque). Loading checks every field.
#include <filesystem>
#include <string>
#include <vector>

#include "physics/VehicleDefinition.h"
#include "ui/Image.h"

namespace owl {

struct BusPlan {
    std::string name;
    std::string style = "city";  // the look: "city", "articulated" or "doubleDecker"
    Color paint;
    VehicleDefinition vehicle;
};

struct BusCatalog {
    static constexpr std::size_t kBusCount = 3;

    std::vector<BusPlan> buses;  // in garage order

    struct Loaded;
    [[nodiscard]] static Loaded load(const std::filesystem::path& path);
    [[nodiscard]] static Loaded parse(const std::string& text, const std::string& fileName);
    [[nodiscard]] static std::filesystem::path defaultPath();
};

struct BusCatalog::Loaded {
    BusCatalog catalog;
    std::string error;  // empty when the file was good
};

}  // namespace owl
