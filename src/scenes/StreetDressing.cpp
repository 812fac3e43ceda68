/*
 * Adds painted lines, kerbs, lamp heads, checkpoint gates and finish bays to objects the caller
 * has already placed, using shapes alone. Lane markings are computed from the city grid: each
 * stretch of street becomes one child object, and a shared helper fills it with evenly spaced
 * dashes. The other functions work in the local space of the object they are given and depend only
 * on the sizes passed in. Flat shapes sit at slightly different heights, so surfaces that overlap
 * do not flicker.
 */
#include "scenes/StreetDressing.h"

#include <string>

#include "core/SceneObject.h"
#include "render/MeshShape.h"
#include "scenes/CityLook.h"
#include "scenes/CityPlan.h"

namespace owl {

namespace {

// A dash and its gap repeat every 9 units, which the count and the spacing below both rely on.
constexpr float kDashLength = 3.0f;
constexpr float kDashGap = 6.0f;
constexpr float kLineWidth = 0.15f;
// Just above the asphalt, below the crossings' stripes, so neither flickers through the other.
constexpr float kPaintHeight = 0.02f;
const Color kPaint{0.75f, 0.75f, 0.7f, 1};

// Dashes along z from `from` to `to` on one object, each a flat shape of its own.
void dashes(SceneObject& line, float from, float to) {
    const float length = to - from;
    // The last dash needs no gap after it, so one gap is added to the length before dividing. A
    // stretch of 50 gives 56 / 9, so 6 dashes; one shorter than a single dash gives none.
    const int count = static_cast<int>((length + kDashGap) / (kDashLength + kDashGap));
    if (count <= 0) return;
    // Centred in the stretch, so both junctions see the same gap.
    const float used = static_cast<float>(count) * (kDashLength + kDashGap) - kDashGap;
    // This is the centre of the first dash. For a length of 50, six dashes use 48, so the first
    // centre is 2.5 in and 1 unit stays bare at either end.
    const float first = from + 0.5f * (length - used) + 0.5f * kDashLength;
    for (int i = 0; i < count; ++i) {
        auto& dash = line.addComponent<MeshShape>(ShapeKind::Plane,
                                                  Vec3(kLineWidth, 0.0f, kDashLength), kPaint);
        dash.offset =
            Vec3(0.0f, kPaintHeight, first + static_cast<float>(i) * (kDashLength + kDashGap));
    }
}

// One street's centre line at `across`, running along z (or along x when `alongX`), broken at
// every junction of the grid.
void streetLine(SceneObject& parent, const CityGrid& grid, float across, bool alongX, int blocks) {
    const float pitch = grid.pitch(), half = grid.streetWidth * 0.5f;
    for (int b = 0; b < blocks; ++b) {
        SceneObject& line = parent.addChild("line" + std::to_string(parent.childCount()));
        line.setLocalPosition(alongX ? Vec3(0.0f, 0.0f, across) : Vec3(across, 0.0f, 0.0f));
        // The quarter turn swings the object's local z onto the x axis, so dashes are laid along z
        // for both directions.
        if (alongX) line.setLocalRotation(eulerDegrees(0.0f, 90.0f, 0.0f));
        // Streets are centred on multiples of the pitch, so half a street width is skipped to
        // clear the junction before the block-long stretch begins.
        const float start = pitch * static_cast<float>(b) + half;
        dashes(line, start, start + grid.blockSize);
    }
}

}  // namespace

void paintLaneMarkings(SceneObject& city, const CityGrid& grid) {
    SceneObject& markings = city.addChild("laneMarkings");
    const float pitch = grid.pitch();
    // Inclusive, because a row of n blocks has n + 1 streets, counting the one at each outer edge.
    for (int k = 0; k <= grid.blocksX; ++k)
        streetLine(markings, grid, pitch * static_cast<float>(k), false, grid.blocksZ);
    for (int k = 0; k <= grid.blocksZ; ++k)
        streetLine(markings, grid, pitch * static_cast<float>(k), true, grid.blocksX);
    // The boulevard: one long line on each side, past the corners where it turns.
    const float spanX = pitch * static_cast<float>(grid.blocksX);
    const float spanZ = pitch * static_cast<float>(grid.blocksZ);
    const float ring = grid.ring, half = grid.streetWidth * 0.5f;
    for (float x : {-ring, spanX + ring}) {
        SceneObject& line = markings.addChild("line" + std::to_string(markings.childCount()));
        line.setLocalPosition(Vec3(x, 0.0f, 0.0f));
        // Stops half a street width short of the crossing boulevard lines, so the dashes of two
        // sides do not meet in the corner. With a ring of 30, a half width of 5 and a span of 100,
        // they run from -25 to 125.
        dashes(line, -ring + half, spanZ + ring - half);
    }
    for (float z : {-ring, spanZ + ring}) {
        SceneObject& line = markings.addChild("line" + std::to_string(markings.childCount()));
        line.setLocalPosition(Vec3(0.0f, 0.0f, z));
        line.setLocalRotation(eulerDegrees(0.0f, 90.0f, 0.0f));
        dashes(line, -ring + half, spanX + ring - half);
    }
}

void addKerbs(SceneObject& pavement, const Vec3& size) {
    constexpr float kWidth = 0.25f, kRise = 0.03f;
    const Color stone{0.42f, 0.42f, 0.4f, 1};
    const float height = size.y + kRise;
    for (float side : {-1.0f, 1.0f}) {
        // Moved in by half the kerb's width so its outer face is flush with the pavement's edge: a
        // pavement 10 wide has these at -4.875 and 4.875.
        look(pavement, ShapeKind::Box, Vec3(kWidth, height, size.z), stone,
             Vec3(side * (size.x - kWidth) * 0.5f, 0.0f, 0.0f));
        // Shortened by both side kerbs so the pieces meet without overlapping at the corners,
        // where faces in the same plane would flicker. The pavement must be wider than 0.5 for
        // this length to stay positive.
        look(pavement, ShapeKind::Box, Vec3(size.x - 2.0f * kWidth, height, kWidth), stone,
             Vec3(0.0f, 0.0f, side * (size.z - kWidth) * 0.5f));
    }
}

void dressLampHead(SceneObject& head) {
    // The head sits on the pole's top; the lens hangs below the hood, where the light leaves.
    auto& hood = head.addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(0.7f, 0.16f, 0.7f),
                                              Color{0.16f, 0.16f, 0.18f, 1});
    hood.offset = Vec3(0.0f, 0.08f, 0.0f);
    auto& cap = head.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.45f, 0.2f, 0.45f),
                                             Color{0.16f, 0.16f, 0.18f, 1});
    // Centred on the hood's top face, so only the upper half of the sphere shows, as a dome.
    cap.offset = Vec3(0.0f, 0.16f, 0.0f);
    auto& lens = head.addComponent<MeshShape>(ShapeKind::Cylinder, Vec3(0.55f, 0.1f, 0.55f),
                                              Color{1, 0.8f, 0.5f, 1});
    // The lens reaches from -0.09 to 0.01, so its top sinks slightly into the hood and leaves no
    // gap.
    lens.offset = Vec3(0.0f, -0.04f, 0.0f);
    lens.emissive = Color{2.0f, 1.5f, 0.8f, 1};
}

void markCheckpoint(SceneObject& checkpoint, float width) {
    const Color post{0.1f, 0.6f, 0.9f, 1}, glow{0.15f, 0.9f, 1.4f, 1};
    SceneObject& gate = checkpoint.addChild("gate");
    // The posts are centred on the ends of the width, so the clear opening is narrower by one
    // post's thickness, 0.25.
    for (float side : {-1.0f, 1.0f})
        look(gate, ShapeKind::Cylinder, Vec3(0.25f, 4.0f, 0.25f), post,
             Vec3(side * width * 0.5f, 0.0f, 0.0f))
            .emissive = glow;
    look(gate, ShapeKind::Box, Vec3(width, 0.25f, 0.25f), post, Vec3(0.0f, 4.0f, 0.0f)).emissive =
        glow;
    // Raised to 0.03, above the lane paint at 0.02, so the two do not flicker when the checkpoint
    // stands at road level. It glows about half as strongly as the posts.
    look(gate, ShapeKind::Plane, Vec3(width, 0.0f, 0.6f), post, Vec3(0.0f, 0.03f, 0.0f)).emissive =
        Color{0.08f, 0.45f, 0.7f, 1};
}

void markFinishBay(SceneObject& finish, const Vec3& size) {
    const Color yellow{0.95f, 0.8f, 0.15f, 1}, glow{0.9f, 0.7f, 0.1f, 1};
    constexpr float kLine = 0.3f;
    SceneObject& bay = finish.addChild("bay");
    for (float side : {-1.0f, 1.0f}) {
        // Inset by half a line so the outline's outer edge matches the zone: 4 wide puts the
        // strips at -1.85 and 1.85. The strips overlap at the corners, which does not show because
        // they share height, colour and glow. The zone's height is not used.
        look(bay, ShapeKind::Plane, Vec3(kLine, 0.0f, size.z), yellow,
             Vec3(side * (size.x - kLine) * 0.5f, 0.03f, 0.0f))
            .emissive = glow;
        look(bay, ShapeKind::Plane, Vec3(size.x, 0.0f, kLine), yellow,
             Vec3(0.0f, 0.03f, side * (size.z - kLine) * 0.5f))
            .emissive = glow;
    }
}

}  // namespace owl
