/*
 * Turns the scene's shapes into instance lists for one view, each sorted nearest first. gather()
 * stores the view, game time and light picker, then visits the shapes: a cached bounding sphere
 * rejects unseen ones, and the shape's kind decides which mesh pieces stand for it. Long ones are
 * split by addTiled() and addCells(). Pieces that survive culling in add() are filed by mesh kind,
 * surface and light count, and raisePlanes() regroups the higher level tiles before sorting.
 * Instances hold indices into the picker's table, so that table must not change between gather()
 * and their use.
 */
#include "render/ShapeBatches.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "render/MeshShape.h"
#include "render/StaticCity.h"

namespace owl {

// Counts pieces left after culling, not shapes: one capsule can add three.
std::size_t ShapeBatches::instanceCount() const noexcept {
    std::size_t n = 0;
    for (const auto& batch : batches_) n += batch.size();
    return n;
}

// Tests a sphere against the cull distance, the plane through the eye and the frustum, cheapest
// first. With radius 3, a centre 2 m behind the eye still passes and one 4 m behind does not.
// view_.forward must be of unit length for that to hold in metres.
bool ShapeBatches::inView(const Vec3& centre, float radius) const noexcept {
    const Vec3 toShape = centre - view_.eye;
    const float reach = view_.cullDistance + radius;
    return glm::dot(toShape, toShape) <= reach * reach &&
           glm::dot(toShape, view_.forward) >= -radius && view_.frustum.mayShow(centre, radius);
}

// Compares width over distance with smallestAngle, squared on both sides to spare the root and the
// division. At zero distance nothing is too narrow.
bool ShapeBatches::tooNarrow(const Vec3& centre, float width) const noexcept {
    const Vec3 toShape = centre - view_.eye;
    return width * width < view_.smallestAngle * view_.smallestAngle * glm::dot(toShape, toShape);
}

// Chooses the detail by apparent size, across over distance. If coarseAngle were 0.04 and
// tinyAngle 0.01, a 0.5 m ball would be fine at 10 m (0.05), coarse at 25 m (0.02) and tiny at 100
// m (0.005). coarseAngle has to be the larger, or the middle level is never chosen. Any kind but
// Sphere is treated as a cylinder.
MeshKind ShapeBatches::round(MeshKind fine, const Vec3& centre, float across) const noexcept {
    const Vec3 toShape = centre - view_.eye;
    const float distance2 = glm::dot(toShape, toShape);
    const float across2 = across * across;
    const bool sphere = fine == MeshKind::Sphere;
    if (across2 >= view_.coarseAngle * view_.coarseAngle * distance2) return fine;
    if (across2 >= view_.tinyAngle * view_.tinyAngle * distance2)
        return sphere ? MeshKind::CoarseSphere : MeshKind::CoarseCylinder;
    return sphere ? MeshKind::TinySphere : MeshKind::TinyCylinder;
}

bool ShapeBatches::hiddenByStreets(const glm::mat4& model) const noexcept {
    if (!view_.blocks) return false;
    // The unit mesh's box in world axes: each axis reaches half the sum of the model's columns
    // along it.
    Vec3 half(0.0f);
    // A 4 x 2 x 4 box turned 45 degrees about y gives half extents of about 2.83, 1 and 2.83. The
    // box encloses the turned mesh, so a corner that sticks out is still counted.
    for (int column = 0; column < 3; ++column) half += 0.5f * glm::abs(Vec3(model[column]));
    const Vec3 centre(model[3]);
    return view_.blocks->hides(view_.eye, centre - half, centre + half);
}

// Culls one piece and files its instance. `centre` and `radius` serve culling and light choice
// only; what is drawn comes from `model`, which must map a unit mesh into the world.
void ShapeBatches::add(MeshKind kind, const glm::mat4& model, const Vec3& centre, float radius,
                       const MeshShape& shape, float seed) {
    const Vec3 toShape = centre - view_.eye;
    const float distance2 = glm::dot(toShape, toShape);
    // Lost in the fog, wholly behind the camera, off screen or too small to see: not worth its
    // vertices.
    if (!inView(centre, radius)) return;
    if (radius * radius < view_.smallestAngle * view_.smallestAngle * distance2) return;
    if (hiddenByStreets(model)) return;
    Sorted entry{distance2, {}};
    ShapeInstance& instance = entry.instance;
    std::copy_n(glm::value_ptr(model), 16, instance.model);
    const Color& c = shape.color;
    const Color& e = shape.emissive;
    // With a period of 1 s and a phase of 0.5 s, game time 0.2 gives 0.7, which is in the second
    // half, so the glow is off. The period is checked first because fmod by zero is not a number.
    const float glow =
        shape.blinkSeconds > 0 && std::fmod(gameTime_ + shape.blinkPhase, shape.blinkSeconds) >=
                                      0.5 * shape.blinkSeconds
            ? 0.0f
            : 1.0f;
    const float color[4] = {c.r, c.g, c.b, c.a},
                emissive[4] = {e.r * glow, e.g * glow, e.b * glow, 1.0f};
    std::copy_n(color, 4, instance.color);
    std::copy_n(emissive, 4, instance.emissive);
    instance.params[0] = seed;
    const int lit = lights_ ? lights_->lightsFor(centre, radius, instance.lights) : 0;
    if (!lights_) instance.lights.fill(-1.0f);
    instance.params[1] = static_cast<float>(lit);
    const Surface surface = shape.litWindows ? Surface::Facade
                            : shape.wetRoad  ? Surface::WetRoad
                                             : Surface::Plain;
    // The light count is part of the batch index, so all instances in a batch have the same number
    // of lights.
    sorting_[index(kind, surface, lit)].push_back(entry);
}

// Splits a long shape into equal cells no longer than kTile: a side of 2.5 kTile becomes three
// cells of about 0.83 kTile. Each tile then gets its own light list and culling, where one large
// piece would have to share kLightsPerShape lights over its full length.
void ShapeBatches::addTiled(MeshKind kind, const Vec3& centre, const Quat& rotation,
                            const Vec3& size, const MeshShape& shape, float seed, float lift) {
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / kTile)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.z / kTile)));
    const Vec3 cell(size.x / static_cast<float>(nx), size.y, size.z / static_cast<float>(nz));
    addCells({kind, centre, rotation, size, cell, lift, &shape, seed}, 0, nx, 0, nz);
}

// Handles the cells x0 to x1 by z0 to z1 (ends excluded) as one block: drops it, draws it as one
// piece, or halves it and tries each half. Whole blocks out of view are thus rejected without
// visiting their cells.
void ShapeBatches::addCells(const Tiling& t, int x0, int x1, int z0, int z1) {
    const Vec3 span(static_cast<float>(x1 - x0) * t.cell.x, t.cell.y,
                    static_cast<float>(z1 - z0) * t.cell.z);
    // The block's middle relative to the shape's centre. With four 5 m cells over 20 m, cells 0 to
    // 2 are centred at 5 - 10 = -5.
    const Vec3 local(0.5f * static_cast<float>(x0 + x1) * t.cell.x - 0.5f * t.size.x, 0.0f,
                     0.5f * static_cast<float>(z0 + z1) * t.cell.z - 0.5f * t.size.z);
    const Vec3 at = t.centre + t.rotation * local;
    const float radius = 0.5f * glm::length(span);
    // A stretch the camera cannot see needs no tiles at all.
    if (!inView(at, radius)) return;
    bool whole = x1 - x0 == 1 && z1 - z0 == 1;
    // Several cells merge into one piece only when the block is small enough, far enough away and
    // reached by no light, so merging cannot cost it a light. `none` is only there to receive the
    // unused indices.
    if (!whole && span.x <= kFarTile && span.z <= kFarTile &&
        glm::distance(at, view_.eye) - radius > kMergeDistance) {
        std::array<float, LightPicker::kLightsPerShape> none{};
        whole = !lights_ || lights_->lightsFor(at, radius, none) == 0;
    }
    if (whole && t.kind == MeshKind::Plane && tooNarrow(at, std::min(span.x, span.z))) return;
    if (whole) {
        // `lift` raises the drawn tile along the shape's own up axis, while culling and lights
        // keep using the unlifted `at`.
        const Vec3 top = at + t.rotation * Vec3(0.0f, t.lift, 0.0f);
        const Vec3 scale = t.kind == MeshKind::Plane ? Vec3(span.x, 1.0f, span.z) : span;
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4(1.0f), top) * glm::mat4_cast(t.rotation), scale);
        add(t.kind, model, at, radius, *t.shape, t.seed);
        return;
    }
    // Halve the longer side, so tiles stay square-ish.
    if (static_cast<float>(x1 - x0) * t.cell.x >= static_cast<float>(z1 - z0) * t.cell.z &&
        x1 - x0 > 1) {
        const int mid = (x0 + x1) / 2;
        addCells(t, x0, mid, z0, z1);
        addCells(t, mid, x1, z0, z1);
    } else {
        // There are at least two rows to halve here: two x cells together are longer than kTile
        // and one z cell is not, so a single row with several x cells takes the branch above.
        const int mid = (z0 + z1) / 2;
        addCells(t, x0, x1, z0, mid);
        addCells(t, x0, x1, mid, z1);
    }
}

// Returns the sphere stored in the shape itself, working it out again only when the pose version,
// scale, size or offset differs. `size` must be shape.size times the object's local scale: it is
// not compared itself, but both its factors are. Anything new that affects the centre or reach has
// to join the comparison, or stale bounds would be used.
const MeshShape::Placing& ShapeBatches::placedBounds(const MeshShape& shape,
                                                     const SceneObject& object, const Vec3& size) {
    MeshShape::Placing& placing = shape.placing;
    const std::uint64_t version = object.worldPoseVersion();
    if (placing.known && placing.poseVersion == version && placing.size == shape.size &&
        placing.objectScale == object.localScale() && placing.offset == shape.offset)
        return placing;
    Vec3 position;
    object.worldPose(position, placing.rotation);
    placing.known = true;
    placing.poseVersion = version;
    placing.objectScale = object.localScale();
    placing.size = shape.size;
    placing.offset = shape.offset;
    placing.centre = position + placing.rotation * shape.offset;
    // The sphere holds every piece the shape is drawn as (a flat tile counts 1 m thick).
    placing.reach = 0.5f * glm::length(Vec3(size.x, std::max(size.y, 1.0f), size.z));
    return placing;
}

// Moves level tiles lying more than kRaisedBy above the lowest one from the Plane lists to the
// RaisedPlane lists, keeping surface and light count. The matrix is stored by columns, so element
// 5 is the y part of the up axis and element 13 the height; this relies on planes having a y scale
// of 1.
void ShapeBatches::raisePlanes() {
    // A tile is level when the unit plane's normal still points straight up.
    const auto level = [](const ShapeInstance& tile) { return std::abs(tile.model[5]) > 0.999f; };
    // Only tiles that passed culling are compared, so the lowest height depends on the view. If
    // none is level it stays infinite and nothing moves.
    float lowest = std::numeric_limits<float>::infinity();
    for (int surface = 0; surface < kSurfaceCount; ++surface)
        for (int lights = 0; lights < kLightCounts; ++lights)
            for (const Sorted& s :
                 sorting_[index(MeshKind::Plane, static_cast<Surface>(surface), lights)])
                if (level(s.instance)) lowest = std::min(lowest, s.instance.model[13]);
    for (int surface = 0; surface < kSurfaceCount; ++surface)
        for (int lights = 0; lights < kLightCounts; ++lights) {
            auto& planes = sorting_[index(MeshKind::Plane, static_cast<Surface>(surface), lights)];
            auto& raised =
                sorting_[index(MeshKind::RaisedPlane, static_cast<Surface>(surface), lights)];
            // Tiles that stay are gathered at the front, so the rest can be copied over and then
            // erased as one run. The iterator is valid for both steps because `raised` is a
            // different list.
            const auto firstRaised =
                std::stable_partition(planes.begin(), planes.end(), [&](const Sorted& s) {
                    return !level(s.instance) || s.instance.model[13] <= lowest + kRaisedBy;
                });
            raised.insert(raised.end(), firstRaised, planes.end());
            planes.erase(firstRaised, planes.end());
        }
}

void ShapeBatches::gather(const Engine& engine, const View& view, const LightPicker& lights) {
    // add() and the culling tests read these members, so they must be set before the first shape
    // is visited.
    view_ = view;
    gameTime_ = engine.time().gameTime();
    lights_ = &lights;
    for (auto& list : sorting_) list.clear();
    engine.forEach<MeshShape>([&](MeshShape& shape) {
        const SceneObject& object = shape.object();
        if (!object.activeInHierarchy() || object.destroying()) return;
        if (hiddenParts_ & lookBit(shape.lookPart)) return;
        // Most of the city is out of sight: it is left before its matrices are made, and a
        // shape that has not moved is judged by where it was last found.
        const Vec3 size = shape.size * object.localScale();
        const MeshShape::Placing& placing = placedBounds(shape, object, size);
        if (!inView(placing)) return;
        // A lit-window shape held by the baked city gets no instance here; with no baked city it
        // is gathered like any other.
        if (view.baked && shape.litWindows && view.baked->holds(shape)) return;
        const Vec3& centre = placing.centre;
        const Quat& rotation = placing.rotation;
        const float radius = 0.5f * glm::length(size);
        // `placed` holds no scale, so offsets applied to it, such as those of the capsule's caps,
        // stay in metres.
        const glm::mat4 placed = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation);
        // The seed follows from the position, so it stays the same from frame to frame for a shape
        // at rest and is shared by all its pieces. For x 100 and z 200 it is 37 + 142 = 179, less
        // 97, which is 82.
        const float seed = std::fmod(std::abs(centre.x * 0.37f + centre.z * 0.71f), 97.0f);
        const bool long_ = std::max(size.x, size.z) > kTile;
        switch (shape.kind) {
            case ShapeKind::Box:
                // A facade's window grid is laid out over the whole box, so buildings stay whole.
                if (long_ && !shape.litWindows && size.y <= kFlatBox) {
                    // A long, low box is drawn as tiles lifted half its height to the top face,
                    // plus a single Rim piece scaled to the full box.
                    addTiled(MeshKind::Plane, centre, rotation, size, shape, seed, 0.5f * size.y);
                    add(MeshKind::Rim, glm::scale(placed, size), centre, radius, shape, seed);
                } else if (long_ && !shape.litWindows)
                    addTiled(MeshKind::Box, centre, rotation, size, shape, seed);
                else
                    add(MeshKind::Box, glm::scale(placed, size), centre, radius, shape, seed);
                break;
            case ShapeKind::Cylinder: {
                // A far lamp post is tall enough to pass by its radius, but drawn thinner than
                // half a pixel it would only be scattered dots.
                const float across = std::max(size.x, size.z);
                if (tooNarrow(centre, across)) break;
                add(round(MeshKind::Cylinder, centre, across), glm::scale(placed, size), centre,
                    radius, shape, seed);
                break;
            }
            case ShapeKind::Sphere:
                add(round(MeshKind::Sphere, centre, std::max({size.x, size.y, size.z})),
                    glm::scale(placed, size), centre, radius, shape, seed);
                break;
            case ShapeKind::Capsule: {
                // A cylinder between two spheres, so the caps stay round when it is stretched.
                const float diameter = std::max(size.x, size.z);
                if (tooNarrow(centre, diameter)) break;
                // A capsule of 0.5 x 1.8 x 0.5 has a body of 1.3, with cap centres at 0.65 either
                // side and ends at 0.65 + 0.25 = 0.9, half the full height. When the height is
                // below the diameter the body is 0 and both caps share one centre.
                const float body = std::max(size.y - diameter, 0.0f);
                add(round(MeshKind::Cylinder, centre, diameter),
                    glm::scale(placed, Vec3(size.x, body, size.z)), centre, radius, shape, seed);
                for (float end : {-0.5f, 0.5f})
                    add(round(MeshKind::Sphere, centre, diameter),
                        glm::scale(glm::translate(placed, Vec3(0.0f, end * body, 0.0f)),
                                   Vec3(size.x, diameter, size.z)),
                        centre + rotation * Vec3(0.0f, end * body, 0.0f), 0.5f * diameter, shape,
                        seed);
                break;
            }
            case ShapeKind::Plane:
                // The height is set to 1 because size.y is ignored for planes; it gives the tiles
                // the same 1 m thickness that placedBounds() allows for.
                addTiled(MeshKind::Plane, centre, rotation, Vec3(size.x, 1.0f, size.z), shape,
                         seed);
                break;
            case ShapeKind::Quad:
                add(MeshKind::Quad, glm::scale(placed, Vec3(size.x, size.y, 1.0f)), centre, radius,
                    shape, seed);
                break;
        }
    });
    // This has to follow the last add(), as it needs the lowest of all tiles, and precede the
    // sort, as it appends to lists without regard to distance.
    raisePlanes();
    for (std::size_t k = 0; k < sorting_.size(); ++k) {
        auto& list = sorting_[k];
        std::sort(list.begin(), list.end(),
                  [](const Sorted& a, const Sorted& b) { return a.distance2 < b.distance2; });
        batches_[k].clear();
        batches_[k].reserve(list.size());
        for (const Sorted& s : list) batches_[k].push_back(s.instance);
    }
}

}  // namespace owl
