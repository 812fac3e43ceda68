#pragma once
// The frame's shapes as the renderer draws them: one instance list per unit mesh, surface and
// number of moving lights, each instance with its model matrix, look and the lights that reach
// it, sorted near to far so the depth test spares the fragments hidden behind them. Grouping by
// the number of lights lets each group's shader loop exactly that many times: a software
// rasteriser runs a loop's body for every fragment until all of them have left it, so one loop
// for every count would light each fragment of the unlit city once for nothing. What the camera
// cannot see (off screen, lost in the fog, too small) is left out. Long flat shapes (the
// ground, a road, a pavement) are cut into tiles, so each tile carries only the lamps near it.
// Pure logic, so it is tested headless.
#include <array>
#include <vector>

#include "core/Math.h"
#include "render/BlockVisibility.h"
#include "render/LightPicker.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"
#include "render/ViewFrustum.h"

namespace owl {

class Engine;
class SceneObject;
class StaticCity;

// One drawn copy of a unit mesh, laid out as the GPU reads it.
struct ShapeInstance {
    float model[16];
    float color[4];
    float emissive[4];
    float params[4];  // x pattern seed, y number of lights, z and w unused
    std::array<float, LightPicker::kLightsPerShape> lights;  // table indices, -1 for none
};

// Rim: the four sides of a box without its top and bottom, around a flat box drawn as tiles.
// The coarse cylinder and sphere have half the facets round, for round shapes a few pixels
// across, and the tiny ones a third of them, for those narrower still: a software rasteriser
// sets up every triangle it is sent, and a far passer-by's head shows no difference between its
// 168 triangles and 24, or 8.
// RaisedPlane: the flat tiles lying above the lowest ones in view (pavements, verges, painted
// lines over the asphalt). They are drawn before the Plane tiles under them: seen from above, a
// lower layer never hides a higher one, so the asphalt under a pavement then fails the depth
// test instead of being shaded and painted over.
enum class MeshKind {
    Box,
    Cylinder,
    Sphere,
    Plane,
    Quad,
    Rim,
    CoarseCylinder,
    CoarseSphere,
    TinyCylinder,
    TinySphere,
    RaisedPlane
};
inline constexpr int kMeshKindCount = 11;
// Each surface has its own shader, so no fragment pays for another surface's branches.
enum class Surface { Plain, Facade, WetRoad };
inline constexpr int kSurfaceCount = 3;

class ShapeBatches {
  public:
    // Flat shapes longer than this are drawn as tiles of at most this size (metres).
    static constexpr float kTile = 16.0f;
    // Tiles farther than this that no light reaches are merged into tiles of up to kFarTile:
    // there is nothing to light them by, and the fog changes slowly that far out.
    static constexpr float kMergeDistance = 80.0f, kFarTile = 64.0f;
    // A long box no taller than this (a pavement, the ground) is drawn as tiles of its top and
    // one rim for its sides: nobody sees its bottom, nor the sides between its tiles.
    static constexpr float kFlatBox = 1.0f;
    // Level tiles more than this above the lowest are raised (metres): painted lines lie 2 cm
    // over the asphalt.
    static constexpr float kRaisedBy = 0.005f;

    struct View {
        Vec3 eye{0.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f};
        float cullDistance = 500.0f;  // shapes wholly beyond this are not drawn
        ViewFrustum frustum;          // nor those wholly off screen
        // Nor those whose radius over their distance is below this: smaller than a pixel or so;
        // nor flat tiles whose narrow side over their distance is, nor cylinders and capsules
        // whose width is, thinner than half a pixel (a far lane line or lamp post, which would
        // only be drawn as scattered dots).
        float smallestAngle = 0.0f;
        // Nor those the street canyons hide, when the scene has a street grid.
        const BlockVisibility* blocks = nullptr;
        // Nor the buildings this baked city draws itself.
        const StaticCity* baked = nullptr;
        // Round shapes whose width across their axis over their distance is below this are
        // drawn with the coarse meshes, and below `tinyAngle` with the tiny ones.
        float coarseAngle = 0.0f;
        float tinyAngle = 0.0f;
    };

    // Rebuilds every list for this view, lit from `lights` (already picked for the view).
    void gather(const Engine& engine, const View& view, const LightPicker& lights);
    // The instances of one mesh and surface that `lights` moving lights reach (0 to
    // LightPicker::kLightsPerShape).
    [[nodiscard]] const std::vector<ShapeInstance>& batch(MeshKind kind, Surface surface,
                                                          int lights) const noexcept {
        return batches_[index(kind, surface, lights)];
    }
    [[nodiscard]] std::size_t instanceCount() const noexcept;
    // Parts of the look left out of the picture (OWL_LOOK_OFF), for measuring what they cost.
    void hideParts(LookParts parts) noexcept { hiddenParts_ = parts; }

    static constexpr int kLightCounts = LightPicker::kLightsPerShape + 1;

  private:
    static constexpr int index(MeshKind kind, Surface surface, int lights) noexcept {
        return (static_cast<int>(kind) * kSurfaceCount + static_cast<int>(surface)) * kLightCounts +
               lights;
    }
    static constexpr int kBatchCount = kMeshKindCount * kSurfaceCount * kLightCounts;
    struct Sorted {
        float distance2;
        ShapeInstance instance;
    };
    // `model` maps the unit mesh; `centre` and `radius` bound what it draws.
    void add(MeshKind kind, const glm::mat4& model, const Vec3& centre, float radius,
             const MeshShape& shape, float seed);
    // A flat shape cut along x and z into cells of at most kTile.
    struct Tiling {
        MeshKind kind;  // what each tile is drawn as
        Vec3 centre;
        Quat rotation;
        Vec3 size;
        Vec3 cell;
        float lift;  // from the shape's centre up to where its tiles lie
        const MeshShape* shape;
        float seed;
    };
    // Whether something `width` across at `centre` is thinner than the smallest angle shown.
    [[nodiscard]] bool tooNarrow(const Vec3& centre, float width) const noexcept;
    // The cylinder or sphere mesh (fine, coarse or tiny) for a round shape `across` wide at
    // `centre`.
    [[nodiscard]] MeshKind round(MeshKind fine, const Vec3& centre, float across) const noexcept;
    // Whether a sphere can show at all: in front of the eye, on screen, and not lost in the fog.
    [[nodiscard]] bool inView(const Vec3& centre, float radius) const noexcept;
    [[nodiscard]] bool inView(const MeshShape::Placing& placed) const noexcept {
        return inView(placed.centre, placed.reach);
    }
    // Where `shape` is and the sphere about everything it is drawn as (`size` its extents), as
    // last found unless the shape or its object changed since.
    static const MeshShape::Placing& placedBounds(const MeshShape& shape, const SceneObject& object,
                                                  const Vec3& size);
    // Whether the unit mesh placed by `model` stands on a block behind the street's first row.
    [[nodiscard]] bool hiddenByStreets(const glm::mat4& model) const noexcept;
    // Moves the level plane tiles lying above the lowest ones into the raised planes' lists.
    void raisePlanes();
    // Cuts a flat shape into tiles and adds each.
    void addTiled(MeshKind kind, const Vec3& centre, const Quat& rotation, const Vec3& size,
                  const MeshShape& shape, float seed, float lift = 0.0f);
    // Adds the cells [x0, x1) x [z0, z1) of a tiling: as one tile, or split in two.
    void addCells(const Tiling& tiling, int x0, int x1, int z0, int z1);

    View view_;
    LookParts hiddenParts_ = 0;
    double gameTime_ = 0;  // what blinking lamps are timed by
    const LightPicker* lights_ = nullptr;
    std::array<std::vector<Sorted>, kBatchCount> sorting_;
    std::array<std::vector<ShapeInstance>, kBatchCount> batches_;
};

}  // namespace owl
