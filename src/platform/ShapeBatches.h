#pragma once
// The frame's shapes as the renderer draws them: one instance list per unit mesh and surface, each
// instance with its model matrix, look and the lights that reach it, sorted near to far so the
// depth test spares the fragments hidden behind them. Long flat shapes (the ground, a road, a
// pavement) are cut into tiles, so each tile carries only the lamps near it. Pure logic, so it
// is tested headless.
#include <array>
#include <vector>

#include "platform/LightPicker.h"
#include "platform/Math.h"

namespace owl {

class Engine;
class MeshShape;

// One drawn copy of a unit mesh, laid out as the GPU reads it.
struct ShapeInstance {
    float model[16];
    float color[4];
    float emissive[4];
    float params[4];  // x pattern seed, y number of lights, z and w unused
    std::array<float, LightPicker::kLightsPerShape> lights;  // table indices, -1 for none
};

enum class MeshKind { Box, Cylinder, Sphere, Plane, Quad };
inline constexpr int kMeshKindCount = 5;
// Each surface has its own shader, so no fragment pays for another surface's branches.
enum class Surface { Plain, Facade, WetRoad };
inline constexpr int kSurfaceCount = 3;

class ShapeBatches {
  public:
    // Flat shapes longer than this are drawn as tiles of at most this size (metres).
    static constexpr float kTile = 16.0f;

    struct View {
        Vec3 eye{0.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f};
        float cullDistance = 500.0f;  // shapes wholly beyond this are not drawn
    };

    // Rebuilds every list for this view, lit from `lights` (already picked for the view).
    void gather(const Engine& engine, const View& view, const LightPicker& lights);
    [[nodiscard]] const std::vector<ShapeInstance>& batch(MeshKind kind,
                                                          Surface surface) const noexcept {
        return batches_[index(kind, surface)];
    }
    [[nodiscard]] std::size_t instanceCount() const noexcept;

  private:
    static constexpr int index(MeshKind kind, Surface surface) noexcept {
        return static_cast<int>(kind) * kSurfaceCount + static_cast<int>(surface);
    }
    struct Sorted {
        float distance2;
        ShapeInstance instance;
    };
    // `model` maps the unit mesh; `centre` and `radius` bound what it draws.
    void add(MeshKind kind, const glm::mat4& model, const Vec3& centre, float radius,
             const MeshShape& shape, float seed);
    // Cuts a flat shape along x and z into tiles of at most kTile and adds each.
    void addTiled(MeshKind kind, const Vec3& centre, const Quat& rotation, const Vec3& size,
                  const MeshShape& shape, float seed);

    View view_;
    const LightPicker* lights_ = nullptr;
    std::array<std::vector<Sorted>, kMeshKindCount * kSurfaceCount> sorting_;
    std::array<std::vector<ShapeInstance>, kMeshKindCount * kSurfaceCount> batches_;
};

}  // namespace owl
