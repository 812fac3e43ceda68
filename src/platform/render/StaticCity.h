#pragma once
// The buildings that never move, merged block by block into a few large meshes with their look
// baked in: each vertex carries its wall colour, the night's ambient light on its face and a
// texture coordinate into the FacadeAtlas for its windows, so a facade's fragment reads its
// window, frame, shop or sign from one texel and the street lamps from the light map, instead
// of working out its window grid. Faces stay whole (a software rasteriser pays for every
// triangle on the game's thread): the lamp pools are read per fragment, not per vertex. What
// changes while the city stands stays live: the moving lights (headlights) and the fog.
//
// The chunks are kept from frame to frame. Each frame the city checks the buildings it holds:
// one that moved, changed, went inactive or was destroyed leaves its chunk (which is baked
// again without it) and is drawn as a shape again, never to be baked while it lives. A chunk
// is keyed by what it was baked from, so a level that loads the same city again finds its
// meshes already made. Pure logic, so it is tested headless; the renderer uploads the meshes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "render/MeshShape.h"
#include "render/ShapeBatches.h"

namespace owl {

class Engine;

// One vertex of a baked chunk, laid out as the GPU reads it.
struct BakedVertex {
    float position[3];
    float normal[3];
    float atlas[2];    // where it reads the FacadeAtlas
    float color[3];    // the wall's own colour
    float ambient[3];  // the night's light on the face, without the lamps
};

struct BakedMesh {
    std::vector<BakedVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // Where each box's indices start, and one past the last box's, so the boxes a moving
    // light reaches can be drawn apart from the rest.
    std::vector<std::uint32_t> boxStarts;
};

// A building as it was baked.
struct BakedBox {
    Vec3 centre{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 size{1.0f};
    Color color;
    float seed = 0;  // which corner of the atlas each face reads
};

struct CityChunk {
    std::array<int, 2> cell{};  // where on the chunk grid (the city's blocks) it lies
    std::uint64_t key = 0;      // what it was baked from: the same key, the same mesh
    Vec3 low{0.0f}, high{0.0f};
    std::vector<BakedBox> boxes;
    // Baked when the chunk changed and no mesh of its key was known; the renderer takes it.
    std::unique_ptr<BakedMesh> mesh;
};

class StaticCity {
  public:
    // Chunks are laid on this grid when the scene has no street grid (metres).
    static constexpr float kChunkSize = 80.0f;

    // Follows the scene: takes in buildings that appeared, lets go of those that moved or went,
    // and bakes the chunks that changed unless `known` already has a mesh of their key.
    // Returns whether any chunk changed.
    bool update(const Engine& engine, const std::function<bool(std::uint64_t)>& known = {});
    // Whether this shape is drawn by the baked city (and so not as a shape of its own).
    [[nodiscard]] bool holds(const MeshShape& shape) const { return held_.contains(&shape); }
    [[nodiscard]] const std::vector<CityChunk>& chunks() const noexcept { return chunks_; }
    [[nodiscard]] std::vector<CityChunk>& chunks() noexcept { return chunks_; }
    // The chunks `view` may show (in range, on screen, not hidden by the street canyons), near
    // to far.
    void visible(const ShapeBatches::View& view, std::vector<int>& out) const;

    // One chunk's mesh: every side and the roof of each box (not its bottom).
    [[nodiscard]] static BakedMesh bake(const std::vector<BakedBox>& boxes);

  private:
    struct Held {
        Ref<MeshShape> shape;
        const MeshShape* address;  // what `held_` knows it by, also once it is freed
        BakedBox box;
        std::array<int, 2> cell{};
        // What the box was placed from besides what it holds itself: while its object's world
        // pose version and the shape's offset stay, its place need not be worked out again.
        std::uint64_t poseVersion = 0;
        Vec3 offset{0.0f};
    };
    // Whether the shape would be placed as `held` has it, by what it was placed from.
    [[nodiscard]] static bool unchanged(const Held& held, const MeshShape& shape);
    [[nodiscard]] static bool eligible(const MeshShape& shape);
    [[nodiscard]] static BakedBox placed(const MeshShape& shape);
    [[nodiscard]] std::array<int, 2> cellOf(const Vec3& centre) const;
    [[nodiscard]] static std::uint64_t cellKey(const std::array<int, 2>& cell) noexcept;
    // Whether the shape once moved (and so stays a shape).
    [[nodiscard]] bool moved(const MeshShape& shape);
    void rebuild(const std::unordered_set<std::uint64_t>& cells,
                 const std::function<bool(std::uint64_t)>& known);

    float pitch_ = kChunkSize;
    std::vector<Held> records_;
    // The scene's activity version when it was last looked through for buildings to take in.
    std::uint64_t activitySeen_ = ~std::uint64_t{0};
    std::unordered_set<const MeshShape*> held_;
    std::unordered_map<const MeshShape*, Ref<MeshShape>> moved_;
    std::vector<CityChunk> chunks_;
    std::unordered_map<std::uint64_t, std::size_t> chunkAt_;  // cell key to chunk index
};

}  // namespace owl
