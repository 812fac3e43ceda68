#include "scenes/BusModel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/SceneObject.h"
#include "driving/BusDoor.h"
#include "driving/BusLights.h"
#include "driving/BusWheel.h"
#include "driving/DestinationDisplay.h"
#include "render/BlobShadow.h"
#include "render/HitSparks.h"
#include "render/LightSource.h"
#include "render/LookPart.h"
#include "render/MeshShape.h"
#include "render/SprayingWheel.h"
#include "scenes/BusCatalog.h"

namespace owl {

namespace {

constexpr float kSkirtBottom = 0.35f;  // the body's underside above the road
constexpr float kBelt = 1.05f;         // where the skirt meets the windowed body
constexpr float kCorner = 0.28f;       // radius of the body's rounded corners
constexpr float kArch = 0.72f;         // half the length of a wheel arch
constexpr float kDoorHalf = 0.6f;      // half the width of the front door
constexpr float kTyreWidth = 0.32f;

const Color kGlass{0.04f, 0.05f, 0.07f, 1};
const Color kInterior{0.95f, 0.88f, 0.65f, 1};
const Color kInteriorGlow{0.85f, 0.72f, 0.42f, 1};
const Color kRubber{0.05f, 0.05f, 0.05f, 1};
const Color kTrim{0.12f, 0.12f, 0.13f, 1};

Color scaled(Color c, float by) {
    return Color{c.r * by, c.g * by, c.b * by, c.a};
}

MeshShape& shape(SceneObject& at, ShapeKind kind, const Vec3& size, const Vec3& centre,
                 Color color) {
    auto& s = at.addComponent<MeshShape>(kind, size, color);
    s.offset = centre;
    return s;
}

// The body's fixed shapes all hang on one child, "look": one object to copy, not a hundred,
// when a level spawns the bus.
MeshShape& part(SceneObject& bus, ShapeKind kind, const Vec3& size, const Vec3& centre,
                Color color) {
    SceneObject* look = bus.childNamed("look");
    return shape(look ? *look : bus.addChild("look"), kind, size, centre, color);
}

MeshShape& box(SceneObject& bus, const Vec3& size, const Vec3& centre, Color color) {
    return part(bus, ShapeKind::Box, size, centre, color);
}

// A block of the body between two heights and two points along the bus, its four upright
// corners rounded: two crossed boxes and a cylinder in each corner.
void roundedBlock(SceneObject& bus, float width, float bottom, float top, float back, float front,
                  Color paint) {
    // The paint gives off a little light, so the bus's colours read in the dark streets.
    const Color glow = scaled(paint, 0.2f);
    const float height = top - bottom, length = front - back;
    const float y = (bottom + top) * 0.5f, z = (back + front) * 0.5f;
    box(bus, Vec3(width, height, length - 2 * kCorner), Vec3(0, y, z), paint).emissive = glow;
    box(bus, Vec3(width - 2 * kCorner, height, length), Vec3(0, y, z), paint).emissive = glow;
    for (float side : {-1.0f, 1.0f})
        for (float end : {back + kCorner, front - kCorner})
            part(bus, ShapeKind::Cylinder, Vec3(2 * kCorner, height, 2 * kCorner),
                 Vec3(side * (width * 0.5f - kCorner), y, end), paint)
                .emissive = glow;
}

struct Span {
    float back, front;
};

// `whole` less every span of `gaps`, in order along the bus.
std::vector<Span> without(Span whole, std::vector<Span> gaps) {
    std::sort(gaps.begin(), gaps.end(), [](Span a, Span b) { return a.back < b.back; });
    std::vector<Span> left;
    float from = whole.back;
    for (const Span& gap : gaps) {
        if (gap.back > from) left.push_back({from, std::min(gap.back, whole.front)});
        from = std::max(from, gap.front);
    }
    if (from < whole.front) left.push_back({from, whole.front});
    std::erase_if(left, [](Span s) { return s.front - s.back < 0.05f; });
    return left;
}

// A row of lit panes between pillars along one side, from `span.back` to `span.front`.
void windowRow(SceneObject& bus, float x, float bottom, float top, Span span) {
    const float length = span.front - span.back;
    if (length < 0.3f) return;
    const float y = (bottom + top) * 0.5f;
    box(bus, Vec3(0.04f, top - bottom, length), Vec3(x, y, span.back + length / 2), kGlass);
    const int panes = std::max(1, static_cast<int>(length / 1.35f + 0.5f));
    const float pitch = length / static_cast<float>(panes), pillar = 0.16f;
    const float outward = x > 0 ? 0.012f : -0.012f;
    for (int i = 0; i < panes; ++i)
        box(bus, Vec3(0.03f, top - bottom - 0.12f, pitch - pillar),
            Vec3(x + outward, y, span.back + pitch * (static_cast<float>(i) + 0.5f)), kInterior)
            .emissive = kInteriorGlow;
}

// A wheel on its pivot at the axle: a tyre, a hub and two spokes that show it rolling.
void wheel(SceneObject& bus, int index, const Vec3& axle, float radius, bool steers) {
    SceneObject& pivot = bus.addChild("wheel" + std::to_string(index));
    pivot.setLocalPosition(axle);
    pivot.addComponent<BusWheel>(radius, steers);
    pivot.addComponent<SprayingWheel>(radius);
    SceneObject& tyre = pivot.addChild("tyre");
    tyre.setLocalRotation(eulerDegrees(0.0f, 0.0f, 90.0f));  // the cylinder's axis along x
    shape(tyre, ShapeKind::Cylinder, Vec3(2 * radius, kTyreWidth, 2 * radius), Vec3(0), kRubber);
    shape(tyre, ShapeKind::Cylinder, Vec3(1.1f * radius, kTyreWidth + 0.02f, 1.1f * radius),
          Vec3(0), Color{0.55f, 0.56f, 0.58f, 1});
    const float outside = axle.x > 0 ? 0.02f : -0.02f;
    shape(pivot, ShapeKind::Box, Vec3(kTyreWidth, 0.1f, 1.05f * radius), Vec3(outside, 0, 0),
          kTrim);
    shape(pivot, ShapeKind::Box, Vec3(kTyreWidth, 1.05f * radius, 0.1f), Vec3(outside, 0, 0),
          kTrim);
}

MeshShape& lamp(SceneObject& bus, const char* name, const Vec3& at, const Vec3& size, Color color) {
    SceneObject& object = bus.addChild(name);
    object.setLocalPosition(at);
    return object.addComponent<MeshShape>(ShapeKind::Box, size, color);
}

void lamps(SceneObject& bus, const Vec3& size) {
    const float half = size.z * 0.5f, w = size.x * 0.5f;
    const Color amber{0.55f, 0.3f, 0.05f, 1};
    // The two headlamps light the road as one beam from between them, tipped a little down so
    // it falls on the road ahead: a metre and a half apart, their cones overlap a few metres
    // out, and every fragment the beam reaches works out one light instead of two.
    SceneObject& beamAt = bus.addChild("headlightBeam");
    beamAt.setLocalPosition(Vec3(0.0f, 0.9f, half + 0.1f));
    beamAt.setLocalRotation(eulerDegrees(6.0f, 0.0f, 0.0f));
    auto& beam =
        beamAt.addComponent<LightSource>(LightKind::Spot, Color{1, 0.95f, 0.85f, 1}, 35.0f, 3.6f);
    beam.spotAngle = 62.0f;
    beam.lookPart = LookPart::BusLights;
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        MeshShape& head = lamp(bus, left ? "headlightLeft" : "headlightRight",
                               Vec3(side * size.x * 0.33f, 0.9f, half + 0.05f),
                               Vec3(0.42f, 0.24f, 0.06f), Color{1, 1, 0.9f, 1});
        head.emissive = Color{1.6f, 1.5f, 1.3f, 1};
        lamp(bus, left ? "tailLightLeft" : "tailLightRight",
             Vec3(side * (w - 0.22f), 1.15f, -half - 0.05f), Vec3(0.26f, 0.5f, 0.06f),
             Color{1, 0.1f, 0.1f, 1})
            .emissive = BusLights::kTailGlow;
        lamp(bus, left ? "reverseLightLeft" : "reverseLightRight",
             Vec3(side * (w - 0.55f), 0.85f, -half - 0.05f), Vec3(0.22f, 0.14f, 0.06f),
             Color{0.85f, 0.85f, 0.82f, 1});
        lamp(bus, left ? "indicatorFrontLeft" : "indicatorFrontRight",
             Vec3(side * (w - 0.14f), 0.9f, half + 0.05f), Vec3(0.16f, 0.2f, 0.06f), amber);
        lamp(bus, left ? "indicatorRearLeft" : "indicatorRearRight",
             Vec3(side * (w - 0.22f), 1.55f, -half - 0.05f), Vec3(0.26f, 0.2f, 0.06f), amber);
    }
}

// Bumpers, mirrors on arms at the front corners, the windscreen and the rear window.
void ends(SceneObject& bus, const Vec3& size, float screenTop) {
    const float half = size.z * 0.5f, w = size.x * 0.5f;
    for (float end : {-1.0f, 1.0f})
        box(bus, Vec3(size.x - 0.1f, 0.32f, 0.16f),
            Vec3(0, kSkirtBottom + 0.16f, end * (half + 0.04f)), kTrim);
    // The mirrors stand out past the body, on a child of their own.
    SceneObject& mirrors = bus.addChild("mirrors");
    for (float side : {-1.0f, 1.0f}) {
        shape(mirrors, ShapeKind::Box, Vec3(0.34f, 0.05f, 0.05f),
              Vec3(side * (w + 0.15f), screenTop - 0.1f, half - 0.2f), kTrim);
        shape(mirrors, ShapeKind::Box, Vec3(0.08f, 0.42f, 0.22f),
              Vec3(side * (w + 0.32f), screenTop - 0.34f, half - 0.15f), kTrim);
    }
    box(bus, Vec3(size.x - 0.3f, screenTop - kBelt, 0.04f),
        Vec3(0, (kBelt + screenTop) * 0.5f, half + 0.01f), kGlass)
        .emissive = Color{0.05f, 0.05f, 0.04f, 1};
    box(bus, Vec3(size.x - 0.7f, 0.8f, 0.04f), Vec3(0, screenTop - 0.5f, -half - 0.01f), kGlass)
        .emissive = scaled(kInteriorGlow, 0.3f);
}

// A dark destination panel facing out along its own forward, `yawDegrees` from the bus's.
SceneObject& destinationPanel(SceneObject& bus, const char* name, const Vec3& at, float yawDegrees,
                              float width, float height) {
    SceneObject& panel = bus.addChild(name);
    panel.setLocalPosition(at);
    panel.setLocalRotation(eulerDegrees(0.0f, yawDegrees, 0.0f));
    panel
        .addComponent<MeshShape>(ShapeKind::Box, Vec3(width, height, 0.05f),
                                 DestinationDisplay::kPanelColor)
        .emissive = DestinationDisplay::kPanelGlow;
    markLookPart(panel, LookPart::Display);
    return panel;
}

// The route board: above the windscreen, beside the door above the windows (on a double-decker
// on the band between the decks) and on the rear above its window, which shows the number.
void destinationDisplay(SceneObject& bus, const Vec3& size, float screenTop, float doorZ,
                        bool twoDecks) {
    const float half = size.z * 0.5f, w = size.x * 0.5f;
    const float boardY = screenTop + 0.23f;
    auto& display = bus.addComponent<DestinationDisplay>();
    display.panels.emplace_back(&destinationPanel(
        bus, "destinationFront", Vec3(0, boardY, half + 0.055f), 0.0f, size.x - 0.4f, 0.4f));
    const float sideLength = 3.6f, sideHeight = twoDecks ? 0.26f : 0.38f;
    const float sideY = twoDecks ? 2.38f : (2.45f + size.y) * 0.5f;
    display.panels.emplace_back(
        &destinationPanel(bus, "destinationSide",
                          Vec3(w + 0.04f, sideY, doorZ - kDoorHalf - 0.25f - sideLength * 0.5f),
                          90.0f, sideLength, sideHeight));
    SceneObject& rear = destinationPanel(bus, "destinationRear", Vec3(0, boardY, -half - 0.045f),
                                         180.0f, 1.1f, 0.4f);
    display.panels.emplace_back(&rear);
    display.numberOnly.emplace_back(&rear);
}

}  // namespace

Color busLiveryColor(const BusPlan& plan) {
    if (plan.style == "articulated") return Color{0.88f, 0.9f, 0.92f, 1};    // silver skirt
    if (plan.style == "doubleDecker") return Color{0.95f, 0.92f, 0.85f, 1};  // cream band
    return Color{0.1f, 0.22f, 0.5f, 1};                                      // a navy waist band
}

void buildBusModel(SceneObject& bus, const BusPlan& plan) {
    const VehicleDefinition& d = plan.vehicle;
    const Vec3 size = d.size;
    const float half = size.z * 0.5f, w = size.x * 0.5f, top = size.y;
    const Color paint = plan.paint, livery = busLiveryColor(plan);
    const bool articulated = plan.style == "articulated", twoDecks = plan.style == "doubleDecker";
    const float doorZ = half - 1.4f;  // the door point's place along the bus
    const Span door{doorZ - kDoorHalf, doorZ + kDoorHalf};

    std::vector<float> axles{d.frontAxle, d.rearAxle};
    const float joint = -half * 0.2f;  // the articulated bus's bellows, behind the middle door
    if (articulated) axles.push_back(joint + 1.3f);
    std::vector<Span> arches;
    for (float axle : axles) arches.push_back({axle - kArch, axle + kArch});

    // The body: one block, or two sections either side of the bellows.
    std::vector<Span> sections{{-half, half}};
    if (articulated) sections = {{-half, joint - 0.5f}, {joint + 0.5f, half}};
    for (const Span& s : sections) {
        roundedBlock(bus, size.x, kBelt, top, s.back, s.front, paint);
        // The skirt below the windows, cut away over the wheels.
        for (const Span& p : without(s, arches)) {
            const bool atEnd = p.back <= s.back + 0.01f || p.front >= s.front - 0.01f;
            if (atEnd && p.front - p.back > 2 * kCorner + 0.05f)
                roundedBlock(bus, size.x, kSkirtBottom, kBelt, p.back, p.front, paint);
            else
                box(bus, Vec3(size.x, kBelt - kSkirtBottom, p.front - p.back),
                    Vec3(0, (kSkirtBottom + kBelt) * 0.5f, (p.back + p.front) * 0.5f), paint)
                    .emissive = scaled(paint, 0.2f);
        }
        // The roof line: a pale cap along the top.
        box(bus, Vec3(size.x - 0.2f, 0.1f, s.front - s.back - 0.5f),
            Vec3(0, top + 0.05f, (s.back + s.front) * 0.5f), Color{0.85f, 0.86f, 0.88f, 1});
    }
    // Dark wheel wells inside the arches.
    for (std::size_t i = 0; i < arches.size(); ++i)
        box(bus, Vec3(size.x - 0.9f, kBelt - 0.2f, 2 * kArch),
            Vec3(0, (kBelt + 0.2f) * 0.5f, axles[i]), kRubber);
    if (articulated)
        box(bus, Vec3(size.x * 0.92f, top - kSkirtBottom - 0.2f, 1.05f),
            Vec3(0, (top + kSkirtBottom) * 0.5f, joint), Color{0.08f, 0.08f, 0.09f, 1});
    if (!twoDecks)
        box(bus, Vec3(1.5f, 0.24f, 2.4f), Vec3(0, top + 0.22f, half * 0.15f),
            Color{0.8f, 0.81f, 0.83f, 1});

    // Windows on both sides, the door's side leaving the door clear.
    std::vector<Span> rows;
    for (const Span& s : sections) rows.push_back({s.back + 0.5f, s.front - 0.35f});
    const auto windows = [&](float bottom, float rowTop) {
        for (const Span& row : rows)
            for (float side : {-1.0f, 1.0f}) {
                const std::vector<Span> gaps =
                    side > 0 ? std::vector<Span>{{door.back - 0.1f, door.front + 0.1f}}
                             : std::vector<Span>{};
                for (const Span& piece : without(row, gaps))
                    windowRow(bus, side * (w + 0.01f), bottom, rowTop, piece);
            }
    };
    float screenTop = 2.55f;
    if (twoDecks) {
        windows(1.2f, 2.1f);   // the lower deck
        windows(2.7f, 3.75f);  // the upper deck
        box(bus, Vec3(size.x + 0.04f, 0.28f, size.z - 0.2f), Vec3(0, 2.38f, 0), livery).emissive =
            scaled(livery, 0.2f);
        box(bus, Vec3(size.x - 0.4f, 0.95f, 0.04f), Vec3(0, 3.25f, half + 0.01f), kGlass).emissive =
            scaled(kInteriorGlow, 0.5f);
        screenTop = 2.1f;
    } else {
        windows(1.3f, 2.45f);
        // The livery: a band under the windows (a navy waist band; a silver skirt).
        const float bandTop = articulated ? kBelt : 1.22f, bandBottom = articulated ? 0.55f : 1.08f;
        for (const Span& s : sections)
            for (float side : {-1.0f, 1.0f})
                box(bus, Vec3(0.03f, bandTop - bandBottom, s.front - s.back - 2 * kCorner),
                    Vec3(side * (w + 0.012f), (bandTop + bandBottom) * 0.5f,
                         (s.back + s.front) * 0.5f),
                    livery)
                    .emissive = scaled(livery, 0.2f);
    }

    // The front door: a lit doorway behind two glass leaves hung at its outer edges.
    const float doorTop = std::min(2.6f, top - 0.3f);
    box(bus, Vec3(0.03f, doorTop - kSkirtBottom, 2 * kDoorHalf),
        Vec3(w + 0.015f, (doorTop + kSkirtBottom) * 0.5f, doorZ), Color{0.3f, 0.28f, 0.22f, 1})
        .emissive = scaled(kInteriorGlow, 0.6f);
    for (float end : {1.0f, -1.0f}) {
        SceneObject& hinge = bus.addChild(end > 0 ? "doorLeafFront" : "doorLeafRear");
        hinge.setLocalPosition(Vec3(w + 0.04f, 0.0f, doorZ + end * kDoorHalf));
        const Vec3 leafCentre(0, (doorTop + kSkirtBottom) * 0.5f, -end * kDoorHalf * 0.5f);
        shape(hinge, ShapeKind::Box, Vec3(0.04f, doorTop - kSkirtBottom, kDoorHalf - 0.02f),
              leafCentre, kTrim);
        shape(hinge, ShapeKind::Box, Vec3(0.05f, doorTop - kSkirtBottom - 0.25f, kDoorHalf - 0.14f),
              leafCentre, kInterior)
            .emissive = scaled(kInteriorGlow, 0.7f);
    }
    bus.addComponent<BusDoor>();

    const float wheelX = std::max(d.halfTrack, w - 0.17f);
    int index = 0;
    for (std::size_t i = 0; i < axles.size(); ++i)
        for (float side : {-1.0f, 1.0f})
            wheel(bus, index++, Vec3(side * wheelX, d.wheelRadius, axles[i]), d.wheelRadius,
                  i == 0);
    ends(bus, size, screenTop);
    destinationDisplay(bus, size, screenTop, doorZ, twoDecks);
    lamps(bus, size);
    bus.addComponent<BusLights>();
    bus.addComponent<BlobShadow>(size.x + 1.2f, size.z + 1.2f, 0.85f);
    bus.addComponent<HitSparks>(size * 0.5f);
}

}  // namespace owl
