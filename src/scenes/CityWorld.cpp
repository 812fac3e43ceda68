// The night city from its plan: the ground and pavements of the street grid, the buildings,
// landmarks, lamps, shelters and crossings, and the cars and people that move through it.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/PathMover.h"
#include "driving/Pedestrian.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsBody.h"
#include "render/LightSource.h"
#include "render/StreetGrid.h"
#include "scenes/CityLook.h"
#include "scenes/CityPlan.h"
#include "scenes/DataLimits.h"
#include "scenes/DrivingWorld.h"
#include "scenes/OpenGround.h"
#include "scenes/StreetDressing.h"
#include "scenes/StreetFurniture.h"
#include "shell/GameTags.h"
#include "ui/Animator.h"

namespace owl {

namespace {

// How far ahead a car looks for something in its way: room to stop at boulevard speed.
constexpr float kCarLookAhead = 9.0f;

// Height is ignored: a 10 by 20 building centred at (40, 60) covers x 35 to 45 and z 50 to 70.
GroundRect footprint(const Vec3& centre, const Vec3& size) {
    return {centre.x - 0.5f * size.x, centre.x + 0.5f * size.x, centre.z - 0.5f * size.z,
            centre.z + 0.5f * size.z};
}

// A level surface over each open rect, as children of `parent` at world height `top`.
void layOpen(SceneObject& parent, const std::string& name, const std::vector<GroundRect>& open,
             float top, Color color) {
    const Vec3 origin = parent.localPosition();  // the parent's parent stands at the city's origin
    for (std::size_t i = 0; i < open.size(); ++i) {
        const GroundRect& r = open[i];
        SceneObject& piece = parent.addChild(name + std::to_string(i));
        // `top` is a world height while the piece is placed relative to its parent. The ground
        // stands at y = -1, so asphalt at top 0 gets a local height of 1. This holds only while
        // the parent is neither turned nor scaled.
        piece.setLocalPosition(Vec3(0.5f * (r.x0 + r.x1), top, 0.5f * (r.z0 + r.z1)) - origin);
        look(piece, ShapeKind::Plane, Vec3(r.x1 - r.x0, 0.0f, r.z1 - r.z0), color).wetRoad = true;
    }
}

// The asphalt is laid only where no block lies, and a block's pavement only around its
// buildings: what is drawn under another surface is turned away by the depth test pixel by
// pixel. The kerbs' sides hide the pavements' edges.
void buildGround(SceneObject& city, const CityPlan& plan) {
    const CityGrid& grid = plan.grid;
    const float pitch = grid.pitch();
    const float spanX = pitch * static_cast<float>(grid.blocksX);
    const float spanZ = pitch * static_cast<float>(grid.blocksZ);
    SceneObject& ground = city.addChild("ground");
    // The collider is 1 m thick and stands on its base, so starting at -1 puts its upper face at
    // 0, the level of the streets.
    ground.setLocalPosition(Vec3(spanX * 0.5f, -1.0f, spanZ * 0.5f));
    const Vec3 size(spanX + 2 * limits::kGroundBeyondCity, 1.0f,
                    spanZ + 2 * limits::kGroundBeyondCity);
    standingBox(ground, size).fixedInPlace = true;
    // The height is used twice below: as the level of the paving and as the size given to the
    // kerbs. As a footprint only x and z count.
    const Vec3 paving(grid.blockSize, 0.15f, grid.blockSize);
    // Blocks are stored with x in the outer loop and z in the inner one; the pavement loop finds
    // them again by that order.
    std::vector<GroundRect> blocks, buildings;
    for (int x = 0; x < grid.blocksX; ++x)
        for (int z = 0; z < grid.blocksZ; ++z)
            blocks.push_back(footprint(Vec3(pitch * (static_cast<float>(x) + 0.5f), 0.0f,
                                            pitch * (static_cast<float>(z) + 0.5f)),
                                       paving));
    for (const CityBuilding& b : plan.buildings) buildings.push_back(footprint(b.position, b.size));
    layOpen(ground, "asphalt", openGround(footprint(ground.localPosition(), size), blocks), 0.0f,
            Color{0.13f, 0.13f, 0.15f, 1});

    SceneObject& pavements = city.addChild("pavements");
    for (int x = 0; x < grid.blocksX; ++x)
        for (int z = 0; z < grid.blocksZ; ++z) {
            // Must match the order in which `blocks` was filled: with 10 blocks along z, block (2,
            // 3) is number 23.
            const int at = x * grid.blocksZ + z;
            SceneObject& pavement = pavements.addChild("pavement" + std::to_string(at));
            const GroundRect& block = blocks[static_cast<std::size_t>(at)];
            pavement.setLocalPosition(
                Vec3(0.5f * (block.x0 + block.x1), 0.0f, 0.5f * (block.z0 + block.z1)));
            layOpen(pavement, "paving", openGround(block, buildings), paving.y,
                    Color{0.25f, 0.25f, 0.27f, 1});
            addKerbs(pavement, paving);
        }
    // The boulevard's verges: a pavement strip outside the outer streets, inside the ring.
    const float inner = grid.streetWidth * 0.5f, outer = grid.ring - grid.streetWidth * 0.5f;
    const float verge = outer - inner;
    struct Strip {
        Vec3 centre, size;
    };
    const float mid = inner + verge * 0.5f;
    // The two strips along z reach to the outer edge at both ends and so fill the corners; the two
    // along x stop at the inner edge, so no strips overlap.
    for (const Strip& strip :
         {Strip{{-mid, 0, spanZ * 0.5f}, {verge, 0.15f, spanZ + 2 * outer}},
          Strip{{spanX + mid, 0, spanZ * 0.5f}, {verge, 0.15f, spanZ + 2 * outer}},
          Strip{{spanX * 0.5f, 0, -mid}, {spanX + 2 * inner, 0.15f, verge}},
          Strip{{spanX * 0.5f, 0, spanZ + mid}, {spanX + 2 * inner, 0.15f, verge}}}) {
        // The count includes the pavements already added, so the numbers carry on from them: in a
        // 10 by 10 city the first is verge100.
        SceneObject& v = pavements.addChild("verge" + std::to_string(pavements.childCount()));
        v.setLocalPosition(strip.centre);
        // Only a shape is added, no collider, so a verge is seen but not bumped into.
        look(v, ShapeKind::Box, strip.size, Color{0.12f, 0.2f, 0.12f, 1});
    }
}

// The pieces hang under one turned root, so their offsets turn with the landmark's heading and
// need no rotation of their own.
void buildLandmark(SceneObject& parent, const Landmark& landmark) {
    SceneObject& root = parent.addChild(landmark.name);
    root.setLocalPosition(landmark.pose.position);
    root.setLocalRotation(landmark.pose.rotation());
    for (std::size_t i = 0; i < landmark.parts.size(); ++i) {
        const LandmarkPart& p = landmark.parts[i];
        SceneObject& piece = root.addChild("part" + std::to_string(i));
        piece.setLocalPosition(p.offset);
        auto& shape = look(piece, p.shape, p.size, p.color);
        shape.emissive = p.emissive;
        shape.litWindows = p.litWindows;
        // The collider takes the same size and base as the shape, so what is seen and what is hit
        // agree. Pieces that are not solid are only drawn.
        if (p.solid) standingBox(piece, p.size).fixedInPlace = true;
    }
}

void buildLamp(SceneObject& lamp, const Vec3& at) {
    lamp.setLocalPosition(at);
    look(lamp, ShapeKind::Cylinder, Vec3(0.2f, 6.0f, 0.2f), Color{0.2f, 0.2f, 0.22f, 1});
    // A little wider than the 0.2 m post that is drawn, and of the same height.
    standingBox(lamp, Vec3(0.3f, 6.0f, 0.3f)).fixedInPlace = true;
    SceneObject& head = lamp.addChild("head");
    head.setLocalPosition(Vec3(0.0f, 6.0f, 0.0f));
    dressLampHead(head);
    head.addComponent<LightSource>(LightKind::Point, Color{1.0f, 0.75f, 0.45f, 1}, 18.0f, 1.6f)
        .fixed = true;
}

void buildCrossing(SceneObject& crossing, const Pose& pose, float width) {
    crossing.setLocalPosition(pose.position);
    crossing.setLocalRotation(pose.rotation());
    // Stripes across the road, along the way people walk.
    for (int i = 0; i < 7; ++i) {
        SceneObject& stripe = crossing.addChild("stripe" + std::to_string(i));
        // Seven stripes spread evenly about the middle: for a 14 m street they lie 2 m apart from
        // -6 to 6, each 1 m deep, so gaps and stripes are equal. The 0.03 lift keeps them from
        // sharing the asphalt's surface.
        stripe.setLocalPosition(Vec3(0.0f, 0.03f, (static_cast<float>(i) - 3.0f) * (width / 7.0f)));
        look(stripe, ShapeKind::Plane, Vec3(3.0f, 0.0f, width / 14.0f),
             Color{0.8f, 0.8f, 0.78f, 1});
    }
}

}  // namespace

// The path must hold at least one point, since its first one is taken without a test; readMovers
// refuses paths with fewer than two.
void buildMovingCar(SceneObject& car, const MovingPlan& m) {
    car.setTag(tag::kTraffic);
    car.setLocalPosition(m.path.front());
    auto& drive = car.addComponent<PathMover>();
    drive.path = m.path;
    drive.speed = m.speed;
    drive.startAt = m.startAt;
    drive.pause = m.pause;
    drive.yieldDistance = kCarLookAhead;
    // Kinematic because PathMover decides where the car goes; physics must not push it off its
    // path, yet other bodies still meet its box.
    car.addComponent<PhysicsBody>().type = BodyType::Kinematic;
    standingBox(car, m.size);
    dressCar(car, m.size, m.color);
}

// Buildings must stand on this share of a block's ground inside its pavements for the block to
// hide what lies behind it; the rest is the alleys between them.
constexpr float kCoveringShare = 0.75f;

// The street grid the renderer culls by: each block covers up to its lowest roof when its
// buildings fill it, else (a park, a landmark's grounds) nothing.
void buildStreetGrid(SceneObject& city, const CityPlan& plan) {
    const CityGrid& grid = plan.grid;
    const int blocks = grid.blocksX * grid.blocksZ;
    std::vector<float> area(static_cast<std::size_t>(blocks), 0.0f);
    // Starts at the highest allowed place so that the first building's roof replaces it; each
    // later one can only lower it.
    std::vector<float> lowest(static_cast<std::size_t>(blocks), limits::kHighestPlace);
    for (const CityBuilding& b : plan.buildings) {
        // Rounded down before the cast, because a cast alone drops the fraction towards zero: x =
        // -5 with a pitch of 80 must give -1 and be skipped, not land in block 0.
        const int x = static_cast<int>(std::floor(b.position.x / grid.pitch()));
        const int z = static_cast<int>(std::floor(b.position.z / grid.pitch()));
        if (x < 0 || z < 0 || x >= grid.blocksX || z >= grid.blocksZ) continue;
        const auto at = static_cast<std::size_t>(x * grid.blocksZ + z);
        // The whole base counts for the block that holds the building's middle, even if part of it
        // reaches further.
        area[at] += b.size.x * b.size.z;
        lowest[at] = std::min(lowest[at], b.position.y + b.size.y);
    }
    // The side of the area inside the pavements: 66 less twice 4 gives 58. The lower limit of 1
    // keeps the threshold below above 0, so a block without buildings never counts as covered.
    const float inner = std::max(grid.blockSize - 2.0f * grid.sidewalk, 1.0f);
    BlockVisibility visibility(
        {grid.blocksX, grid.blocksZ, grid.pitch(), grid.streetWidth, grid.sidewalk});
    for (int x = 0; x < grid.blocksX; ++x)
        for (int z = 0; z < grid.blocksZ; ++z) {
            const auto at = static_cast<std::size_t>(x * grid.blocksZ + z);
            // For a side of 58 the buildings must cover at least 2523 of 3364 square metres. The
            // lowest roof is used because above it one could look over that building.
            if (area[at] >= kCoveringShare * inner * inner) visibility.setCover(x, z, lowest[at]);
        }
    city.addComponent<StreetGrid>().blocks = std::move(visibility);
}

SceneObject& buildCity(Engine& engine, const CityPlan& plan) {
    SceneObject& city = engine.createObject("city");
    // The city is put together while inactive and is returned that way; nothing here turns it on,
    // so the caller has to.
    city.setActive(false);
    buildGround(city, plan);
    paintLaneMarkings(city, plan.grid);
    buildStreetGrid(city, plan);

    SceneObject& buildings = city.addChild("buildings");
    for (std::size_t i = 0; i < plan.buildings.size(); ++i) {
        const CityBuilding& b = plan.buildings[i];
        SceneObject& building = buildings.addChild("building" + std::to_string(i));
        building.setLocalPosition(b.position);
        // Shape and collider both come from the plan's one size and stand on the building's base,
        // so the walls drawn are the walls that are hit.
        standingBox(building, b.size).fixedInPlace = true;
        look(building, ShapeKind::Box, b.size, b.color).litWindows = true;
    }
    SceneObject& landmarks = city.addChild("landmarks");
    for (const Landmark& landmark : plan.landmarks) buildLandmark(landmarks, landmark);

    SceneObject& lamps = city.addChild("lamps");
    for (std::size_t i = 0; i < plan.lamps.size(); ++i)
        buildLamp(lamps.addChild("lamp" + std::to_string(i)), plan.lamps[i]);
    SceneObject& shelters = city.addChild("shelters");
    for (std::size_t i = 0; i < plan.shelters.size(); ++i) {
        SceneObject& shelter = shelters.addChild("shelter" + std::to_string(i));
        // The shelter is placed before it is dressed, but its pieces are children or offsets and
        // would follow it in either order.
        shelter.setLocalPosition(plan.shelters[i].position);
        shelter.setLocalRotation(plan.shelters[i].rotation());
        dressShelter(shelter);
    }
    SceneObject& crossings = city.addChild("crossings");
    for (std::size_t i = 0; i < plan.crossings.size(); ++i)
        buildCrossing(crossings.addChild("crossing" + std::to_string(i)), plan.crossings[i],
                      plan.grid.streetWidth);

    SceneObject& traffic = city.addChild("traffic");
    for (std::size_t i = 0; i < plan.traffic.size(); ++i)
        buildMovingCar(traffic.addChild("car" + std::to_string(i)), plan.traffic[i]);
    SceneObject& people = city.addChild("pedestrians");
    for (std::size_t i = 0; i < plan.pedestrians.size(); ++i) {
        const MovingPlan& m = plan.pedestrians[i];
        SceneObject& person = people.addChild("pedestrian" + std::to_string(i));
        // Takes the first point untested, as the cars do, and so depends on the same check when
        // the plan is read.
        person.setLocalPosition(m.path.front());
        auto& walk = person.addComponent<PathMover>();
        walk.path = m.path;
        walk.speed = m.speed;
        walk.startAt = m.startAt;
        walk.pause = m.pause;
        person.addComponent<Animator>();
        person.addComponent<PhysicsBody>().type = BodyType::Kinematic;
        // The capsule is placed by its middle, so 0.9, half of 1.8, puts its lower end on the
        // ground.
        person.addComponent<CapsuleCollider>(0.35f, 1.8f).centre = Vec3(0.0f, 0.9f, 0.0f);
        person.addComponent<Pedestrian>();
        // Red repeats every 7 people and green every 5, so a pair of shades returns only after 35.
        // Person 8 gets 0.30 red and 0.42 green. Deriving it from the index gives the same clothes
        // on each build.
        const float shade = 0.25f + 0.05f * static_cast<float>(i % 7);
        dressPerson(person, Color{shade, 0.3f + 0.04f * static_cast<float>(i % 5), 0.45f, 1});
    }
    placeStreetFurniture(city, plan.grid);
    return city;
}

}  // namespace owl
