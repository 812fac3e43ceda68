#pragma once
// The light of the city's fixed lamps, baked once per scene into a grid over the ground (world
// x and z): per cell, how strong the lamps' summed light is and the direction it comes from,
// seen from the street. A fragment reads its cell (one texture read) instead of looping over
// the lamps, and shades with that one direction (diffuse and the wet road's gloss), corrected
// for its height. The lamps share one colour, their mean. Pure logic, so it is tested headless;
// the renderer uploads the grid as a texture.
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "render/LightPicker.h"

namespace owl {

class Engine;

class LightMap {
  public:
    static constexpr float kCell = 1.0f;       // metres per cell
    static constexpr float kBrightest = 4.0f;  // summed light that the stored values reach 1 at

    // Bakes the active fixed point lights of the scene when they differ from the ones baked
    // last; returns whether it baked.
    bool update(const Engine& engine);
    // Bakes these lights (tests, tools). Spots and unlit lights are left out.
    void bake(std::vector<PickedLight> lights);

    [[nodiscard]] bool empty() const noexcept { return width_ == 0; }
    [[nodiscard]] int width() const noexcept { return width_; }     // cells along x
    [[nodiscard]] int depth() const noexcept { return depth_; }     // cells along z
    [[nodiscard]] Vec2 origin() const noexcept { return origin_; }  // world x, z of the grid corner
    // The lamps' mean height: where the stored directions come from.
    [[nodiscard]] float lampHeight() const noexcept { return lampHeight_; }
    // The lamps' mean colour (times their intensity), scaled so that a stored strength of 1
    // stands for it times kBrightest.
    [[nodiscard]] Vec3 color() const noexcept { return color_; }
    // RGBA8 per cell, rows along x, z growing: r = sqrt(strength / kBrightest) (finer steps in
    // the dark, where the eye sees them), g and b = (the x and z of the unit direction towards
    // the lamps + 1) / 2; the lamps are above the street, so its y is the positive rest. a = 1
    // where the cell's ground lies in a puddle, else 0 (always 0 on the rim): read filtered, the
    // wet road gets soft-edged puddles from the same texture read as the lamps' light.
    [[nodiscard]] const std::vector<std::uint8_t>& cells() const noexcept { return cells_; }
    // Lets the cells go once the renderer holds them as a texture (a few megabytes for the
    // city); what was baked is still known, so only a change bakes again. Reads give no light.
    void dropCells();

    // What a fragment at world (x, z) reads, decoded (nearest cell; none off the grid).
    [[nodiscard]] Vec3 lightAt(float x, float z) const;
    [[nodiscard]] Vec3 directionAt(float x, float z) const;

  private:
    [[nodiscard]] int cellAt(float x, float z) const;

    std::vector<PickedLight> baked_;
    int width_ = 0, depth_ = 0;
    Vec2 origin_{0.0f};
    float lampHeight_ = 0;
    Vec3 color_{0.0f};
    std::vector<std::uint8_t> cells_;
};

}  // namespace owl
