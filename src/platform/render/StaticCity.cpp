#include "render/StaticCity.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "render/FacadeAtlas.h"
#include "render/StreetGrid.h"

namespace owl {

namespace {

// FNV-1a over the bytes of plain values.
struct KeyHash {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(float v) { add(&v, sizeof v); }
};

bool same(const BakedBox& a, const BakedBox& b) {
    return a.centre == b.centre && a.rotation == b.rotation && a.size == b.size &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

float fract(float v) {
    return v - std::floor(v);
}

float scatter(float x, float y) {
    return fract(std::sin(x * 12.9898f + y * 78.233f) * 43758.5453f);
}

// The night's light on a face, as the shape shader has it: the sky's ambient and a faint
// moonlit fill. The street lamps come from the light map, per fragment.
Vec3 ambientLight(const Vec3& normal) {
    return Vec3(0.035f, 0.04f, 0.07f) * (0.7f + 0.3f * normal.y) +
           Vec3(0.05f, 0.06f, 0.11f) * std::max(glm::dot(normal, Vec3(-0.3f, 0.8f, -0.5f)), 0.0f);
}

// One flat quad of a box's face, from (u0, v0) to (u1, v1) in the face's own metres.
struct FaceQuad {
    Vec3 origin;        // world point at (u, v) = (0, 0)
    Vec3 uAxis, vAxis;  // world directions of u and v, u x v the outward normal
    Vec3 normal;
    // Atlas coordinate at (u, v): offset + (u, v) * scale; a zero scale reads one texel.
    Vec2 atlasOffset{0.0f}, atlasScale{0.0f};
};

void addQuad(BakedMesh& mesh, const FaceQuad& f, float u0, float v0, float u1, float v1,
             const Color& color) {
    if (u1 <= u0 + 1e-3f || v1 <= v0 + 1e-3f) return;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vec3 ambient = ambientLight(f.normal);
    const float corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (const auto& [u, v] : corners) {
        const Vec3 at = f.origin + u * f.uAxis + v * f.vAxis;
        const Vec2 atlas = f.atlasOffset + Vec2(u, v) * f.atlasScale;
        mesh.vertices.push_back({{at.x, at.y, at.z},
                                 {f.normal.x, f.normal.y, f.normal.z},
                                 {atlas.x, atlas.y},
                                 {color.r, color.g, color.b},
                                 {ambient.x, ambient.y, ambient.z}});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void bakeBox(BakedMesh& mesh, const BakedBox& box) {
    constexpr float cellW = FacadeAtlas::kCellWidth, cellH = FacadeAtlas::kCellHeight;
    constexpr auto columns = static_cast<float>(FacadeAtlas::kColumns);
    constexpr auto rows = static_cast<float>(FacadeAtlas::kRows);
    const Vec3 half = 0.5f * box.size;
    const float height = box.size.y;
    const float eaves = height - 1.0f;  // the top metre is plain wall
    const Vec3 bottom = box.centre - box.rotation * Vec3(0.0f, half.y, 0.0f);
    // Each side: its outward normal and the local axis its quads run along (u x up = normal).
    struct Side {
        Vec3 normal, along;
    };
    const Side sides[4] = {{{1, 0, 0}, {0, 0, -1}},
                           {{-1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}},
                           {{0, 0, -1}, {-1, 0, 0}}};
    for (const Side& side : sides) {
        const float width = 2.0f * std::abs(glm::dot(half, side.along));
        const float depth = std::abs(glm::dot(half, side.normal));
        // The window grid runs along local x or z from the box's centre, whichever way the
        // side faces, as it always has.
        const float patternSign = side.along.x + side.along.z;  // +1 or -1
        const float faceId = glm::dot(side.normal, Vec3(3.0f, 0.0f, 7.0f));
        const float pick = scatter(box.seed * 13.7f + faceId, box.seed * 5.1f);
        const float columnOffset = std::floor(pick * columns);
        const float shopStrip = std::floor(fract(pick * 7.0f) * FacadeAtlas::kShopRows);
        // Row (rowOffset + v / cellH) of the atlas at height v, the highest within its window
        // rows.
        const float rowsUsed = std::max(eaves, 0.0f) / cellH;
        const float spare =
            std::max(static_cast<float>(FacadeAtlas::kWindowRows) - rowsUsed + 1.0f, 0.0f);
        const float rowOffset = std::max(-1.0f, std::floor(fract(pick * 31.0f) * spare) - 1.0f);
        FaceQuad f;
        f.normal = box.rotation * side.normal;
        f.uAxis = box.rotation * side.along;
        f.vAxis = box.rotation * Vec3(0.0f, 1.0f, 0.0f);
        f.origin = bottom + box.rotation * (side.normal * depth - side.along * (0.5f * width));
        // u runs from the side's left edge; the pattern's coordinate is -width / 2 + u along
        // the local axis, flipped when the side runs against that axis.
        const float uScale = patternSign / (cellW * columns);
        const float uStart = (columnOffset + patternSign * (-0.5f * width) / cellW) / columns;
        // The ground floor's shop strip, from the pavement up.
        f.atlasOffset =
            Vec2(uStart, (static_cast<float>(FacadeAtlas::kWindowRows) + shopStrip) / rows);
        f.atlasScale = Vec2(uScale, 1.0f / (cellH * rows));
        addQuad(mesh, f, 0.0f, 0.0f, width, std::min(cellH, height), box.color);
        // The window rows up to the eaves.
        f.atlasOffset = Vec2(uStart, rowOffset / rows);
        addQuad(mesh, f, 0.0f, cellH, width, eaves, box.color);
        // Plain wall under the roof.
        f.atlasOffset = FacadeAtlas::plainWall();
        f.atlasScale = Vec2(0.0f);
        addQuad(mesh, f, 0.0f, std::max(cellH, eaves), width, height, box.color);
    }
    FaceQuad roof;
    roof.normal = box.rotation * Vec3(0.0f, 1.0f, 0.0f);
    roof.uAxis = box.rotation * Vec3(1.0f, 0.0f, 0.0f);
    roof.vAxis = box.rotation * Vec3(0.0f, 0.0f, -1.0f);
    roof.origin = box.centre + box.rotation * Vec3(-half.x, half.y, half.z);
    roof.atlasOffset = FacadeAtlas::plainWall();
    addQuad(mesh, roof, 0.0f, 0.0f, box.size.x, box.size.z, box.color);
}

}  // namespace

bool StaticCity::eligible(const MeshShape& shape) {
    const SceneObject& object = shape.object();
    return shape.kind == ShapeKind::Box && shape.litWindows && !shape.wetRoad &&
           shape.blinkSeconds <= 0 && shape.emissive.r == 0 && shape.emissive.g == 0 &&
           shape.emissive.b == 0 && object.activeInHierarchy() && !object.destroying();
}

BakedBox StaticCity::placed(const MeshShape& shape) {
    const SceneObject& object = shape.object();
    BakedBox box;
    box.rotation = object.rotation();
    box.centre = object.position() + box.rotation * shape.offset;
    box.size = shape.size * object.localScale();
    box.color = shape.color;
    box.seed = std::fmod(std::abs(box.centre.x * 0.37f + box.centre.z * 0.71f), 97.0f);
    return box;
}

bool StaticCity::unchanged(const Held& held, const MeshShape& shape) {
    const SceneObject& object = shape.object();
    return held.poseVersion == object.worldPoseVersion() && held.offset == shape.offset &&
           held.box.size == shape.size * object.localScale() && held.box.color.r == shape.color.r &&
           held.box.color.g == shape.color.g && held.box.color.b == shape.color.b &&
           held.box.color.a == shape.color.a;
}

std::array<int, 2> StaticCity::cellOf(const Vec3& centre) const {
    return {static_cast<int>(std::floor(centre.x / pitch_)),
            static_cast<int>(std::floor(centre.z / pitch_))};
}

std::uint64_t StaticCity::cellKey(const std::array<int, 2>& cell) noexcept {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell[0])) << 32) |
           static_cast<std::uint32_t>(cell[1]);
}

bool StaticCity::moved(const MeshShape& shape) {
    const auto found = moved_.find(&shape);
    if (found == moved_.end()) return false;
    // Another shape made where a moved one was freed is a new shape.
    if (found->second.get() == &shape) return true;
    moved_.erase(found);
    return false;
}

bool StaticCity::update(const Engine& engine, const std::function<bool(std::uint64_t)>& known) {
    std::unordered_set<std::uint64_t> dirty;
    float pitch = kChunkSize;
    engine.forEach<StreetGrid>([&](StreetGrid& grid) {
        if (grid.object().activeInHierarchy() && !grid.object().destroying() &&
            grid.blocks.layout().pitch > 1.0f)
            pitch = grid.blocks.layout().pitch;
    });
    if (pitch != pitch_) {
        pitch_ = pitch;
        for (Held& held : records_) {
            held.cell = cellOf(held.box.centre);
            dirty.insert(cellKey(held.cell));
        }
        for (const CityChunk& chunk : chunks_) dirty.insert(cellKey(chunk.cell));
    }
    // Those that went, changed or moved leave. A building whose object's pose was not set since
    // it was placed is not placed again.
    std::erase_if(records_, [&](Held& held) {
        const MeshShape* shape = held.shape.get();
        bool leaves = !shape || !eligible(*shape);
        if (!leaves && !unchanged(held, *shape)) {
            if (same(placed(*shape), held.box)) {
                held.poseVersion = shape->object().worldPoseVersion();
                held.offset = shape->offset;
            } else {
                moved_.emplace(shape, held.shape);
                leaves = true;
            }
        }
        if (leaves) {
            held_.erase(held.address);
            dirty.insert(cellKey(held.cell));
        }
        return leaves;
    });
    // Those that appeared (a new scene, a building switched on) join: looked for only when
    // something joined the scene or was switched on or off. (A shape that becomes a plain
    // building by a change of its own, its glow put out, stays drawn as a shape until then.)
    if (std::exchange(activitySeen_, engine.activityVersion()) != engine.activityVersion())
        engine.forEach<MeshShape>([&](MeshShape& shape) {
            if (!shape.litWindows || held_.contains(&shape) || !eligible(shape) || moved(shape))
                return;
            Held held{&shape, &shape, placed(shape), {}};
            held.poseVersion = shape.object().worldPoseVersion();
            held.offset = shape.offset;
            held.cell = cellOf(held.box.centre);
            dirty.insert(cellKey(held.cell));
            held_.insert(&shape);
            records_.push_back(std::move(held));
        });
    if (dirty.empty()) return false;
    std::erase_if(moved_, [](const auto& entry) { return !entry.second.get(); });
    rebuild(dirty, known);
    return true;
}

void StaticCity::rebuild(const std::unordered_set<std::uint64_t>& cells,
                         const std::function<bool(std::uint64_t)>& known) {
    std::vector<CityChunk> kept;
    for (CityChunk& chunk : chunks_)
        if (!cells.contains(cellKey(chunk.cell))) kept.push_back(std::move(chunk));
    std::unordered_map<std::uint64_t, CityChunk> fresh;
    for (const Held& held : records_) {
        const std::uint64_t key = cellKey(held.cell);
        if (!cells.contains(key)) continue;
        CityChunk& chunk = fresh[key];
        chunk.cell = held.cell;
        chunk.boxes.push_back(held.box);
    }
    for (auto& [cell, chunk] : fresh) {
        // Scene order within a chunk, so the same city bakes to the same key.
        KeyHash key;
        chunk.low = Vec3(1e30f);
        chunk.high = Vec3(-1e30f);
        for (const BakedBox& box : chunk.boxes) {
            for (float v : {box.centre.x, box.centre.y, box.centre.z, box.rotation.w,
                            box.rotation.x, box.rotation.y, box.rotation.z, box.size.x, box.size.y,
                            box.size.z, box.color.r, box.color.g, box.color.b})
                key.add(v);
            // The box's reach along each world axis.
            const glm::mat3 axes = glm::mat3_cast(box.rotation);
            Vec3 reach(0.0f);
            for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * (0.5f * box.size[i]);
            chunk.low = glm::min(chunk.low, box.centre - reach);
            chunk.high = glm::max(chunk.high, box.centre + reach);
        }
        chunk.key = key.value;
        if (!known || !known(chunk.key))
            chunk.mesh = std::make_unique<BakedMesh>(bake(chunk.boxes));
        kept.push_back(std::move(chunk));
    }
    std::sort(kept.begin(), kept.end(),
              [](const CityChunk& a, const CityChunk& b) { return a.cell < b.cell; });
    chunks_ = std::move(kept);
}

BakedMesh StaticCity::bake(const std::vector<BakedBox>& boxes) {
    BakedMesh mesh;
    for (const BakedBox& box : boxes) {
        mesh.boxStarts.push_back(static_cast<std::uint32_t>(mesh.indices.size()));
        bakeBox(mesh, box);
    }
    mesh.boxStarts.push_back(static_cast<std::uint32_t>(mesh.indices.size()));
    return mesh;
}

void StaticCity::visible(const ShapeBatches::View& view, std::vector<int>& out) const {
    out.clear();
    std::vector<std::pair<float, int>> sorted;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const CityChunk& chunk = chunks_[i];
        const Vec3 centre = 0.5f * (chunk.low + chunk.high);
        const float radius = 0.5f * glm::length(chunk.high - chunk.low);
        const Vec3 toChunk = centre - view.eye;
        const float reach = view.cullDistance + radius;
        const float distance2 = glm::dot(toChunk, toChunk);
        if (distance2 > reach * reach || glm::dot(toChunk, view.forward) < -radius ||
            !view.frustum.mayShow(centre, radius))
            continue;
        if (view.blocks && view.blocks->hides(view.eye, chunk.low, chunk.high)) continue;
        sorted.emplace_back(distance2, static_cast<int>(i));
    }
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [distance2, index] : sorted) out.push_back(index);
}

}  // namespace owl
