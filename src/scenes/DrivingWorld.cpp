#include "scenes/DrivingWorld.h"

#include "driving/BusStop.h"
#include "driving/Checkpoints.h"
#include "driving/Finish.h"
#include "driving/Passenger.h"
#include "driving/Pedestrian.h"
#include "driving/TrafficWheel.h"
#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/CapsuleCollider.h"
#include "platform/Engine.h"
#include "platform/LightSource.h"
#include "platform/MeshShape.h"
#include "platform/PhysicsBody.h"
#include "scenes/LevelCatalog.h"

namespace owl {

namespace {

void setPose(SceneObject& object, const Pose& pose) {
    object.setLocalPosition(pose.position);
    object.setLocalRotation(pose.rotation());
}

// A solid box standing on its object's origin.
BoxCollider& standingBox(SceneObject& object, const Vec3& size, bool trigger = false) {
    auto& box = object.addComponent<BoxCollider>(size, trigger);
    box.centre = Vec3(0.0f, size.y * 0.5f, 0.0f);
    return box;
}

// The visible shape of a standing box, the same size as its collider.
MeshShape& look(SceneObject& object, ShapeKind kind, const Vec3& size, Color color) {
    auto& shape = object.addComponent<MeshShape>(kind, size, color);
    shape.offset = Vec3(0.0f, size.y * 0.5f, 0.0f);
    return shape;
}

// Building heights vary block by block but the same for every run.
float buildingHeight(int x, int z, float tallest) {
    const unsigned hash = static_cast<unsigned>(x * 73856093) ^ static_cast<unsigned>(z * 19349663);
    return tallest * (0.35f + 0.65f * static_cast<float>(hash % 100u) / 99.0f);
}

template <class Item, class Build>
void group(SceneObject& parent, const char* name, const std::vector<Item>& items,
           const char* itemName, Build build) {
    SceneObject& list = parent.addChild(name);
    for (std::size_t i = 0; i < items.size(); ++i)
        build(list.addChild(itemName + std::to_string(i)), items[i]);
}

}  // namespace

SceneObject& buildCity(Engine& engine, const CityPlan& plan) {
    SceneObject& city = engine.createObject("city");
    city.setActive(false);
    const float pitch = plan.blockSize + plan.streetWidth;
    const Vec3 extent(pitch * static_cast<float>(plan.blocksX) + plan.streetWidth * 2, 1.0f,
                      pitch * static_cast<float>(plan.blocksZ) + plan.streetWidth * 2);
    SceneObject& ground = city.addChild("ground");
    ground.setLocalPosition(
        Vec3(extent.x * 0.5f - plan.streetWidth, -1.0f, extent.z * 0.5f - plan.streetWidth));
    standingBox(ground, Vec3(extent.x + 400.0f, 1.0f, extent.z + 400.0f));
    look(ground, ShapeKind::Box, Vec3(extent.x + 400.0f, 1.0f, extent.z + 400.0f),
         Color{0.13f, 0.13f, 0.15f, 1}).wetRoad = true;

    SceneObject& blocks = city.addChild("buildings");
    int index = 0;
    for (int x = 0; x < plan.blocksX; ++x) {
        for (int z = 0; z < plan.blocksZ; ++z) {
            // Streets run along x = k * pitch and z = k * pitch; a block fills the square between.
            const Vec3 centre(pitch * (static_cast<float>(x) + 0.5f), 0.0f,
                              pitch * (static_cast<float>(z) + 0.5f));
            // A pavement of 4 m stays free around every block.
            const float side = plan.blockSize - 8.0f;
            SceneObject& building = blocks.addChild("building" + std::to_string(index++));
            building.setLocalPosition(centre);
            const Vec3 size(side, buildingHeight(x, z, plan.buildingHeight), side);
            standingBox(building, size);
            const float tint = 0.18f + 0.04f * static_cast<float>((x + z) % 3);
            look(building, ShapeKind::Box, size, Color{tint, tint * 0.95f, tint * 1.1f, 1}).litWindows =
                true;
            // The pavement around the block, a kerb's height above the road.
            SceneObject& pavement = building.addChild("pavement");
            look(pavement, ShapeKind::Box, Vec3(plan.blockSize, 0.15f, plan.blockSize),
                 Color{0.25f, 0.25f, 0.27f, 1}).wetRoad = true;
        }
    }
    for (const BoxPlacement& extra : plan.buildings) {
        SceneObject& building = blocks.addChild("building" + std::to_string(index++));
        setPose(building, extra.pose);
        standingBox(building, extra.size);
        look(building, ShapeKind::Box, extra.size, Color{0.2f, 0.2f, 0.24f, 1}).litWindows = true;
    }
    // Street lamps at every block's corners, on the pavement, besides those the plan places.
    std::vector<Vec3> lamps = plan.lamps;
    for (int x = 0; x < plan.blocksX; ++x)
        for (int z = 0; z < plan.blocksZ; ++z)
            for (float cx : {0.0f, 1.0f})
                for (float cz : {0.0f, 1.0f}) {
                    const float inset = 1.5f;
                    lamps.emplace_back(pitch * static_cast<float>(x) + plan.streetWidth * 0.5f +
                                           (cx > 0 ? plan.blockSize - inset : inset),
                                       0.0f,
                                       pitch * static_cast<float>(z) + plan.streetWidth * 0.5f +
                                           (cz > 0 ? plan.blockSize - inset : inset));
                }
    group(city, "lamps", lamps, "lamp",
          [](SceneObject& lamp, const Vec3& at) {
              lamp.setLocalPosition(at);
              look(lamp, ShapeKind::Cylinder, Vec3(0.2f, 6.0f, 0.2f), Color{0.2f, 0.2f, 0.22f, 1});
              SceneObject& head = lamp.addChild("head");
              head.setLocalPosition(Vec3(0.0f, 6.0f, 0.0f));
              head.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.5f), Color{1, 0.8f, 0.5f, 1})
                  .emissive = Color{2.0f, 1.5f, 0.8f, 1};
              head.addComponent<LightSource>(LightKind::Point, Color{1.0f, 0.75f, 0.45f, 1}, 18.0f,
                                             1.6f);
          });
    return city;
}

SceneObject& buildLevel(Engine& engine, const LevelPlan& plan, const std::string& name) {
    SceneObject& level = engine.createObject(name);
    level.setActive(false);

    SceneObject& reset = level.addChild("Reset Point");
    reset.setTag("Reset Point");
    setPose(reset, plan.resetPoint);
    setPose(level.addChild("startPoint"), plan.start);

    group(level, "checkpoints", plan.checkpoints, "checkpoint",
          [](SceneObject& checkpoint, const Pose& pose) {
              setPose(checkpoint, pose);
              standingBox(checkpoint, Vec3(7.0f, 4.0f, 2.0f), true);
              checkpoint.addComponent<Checkpoints>();
          });

    SceneObject& finish = level.addChild("finish");
    setPose(finish, plan.finish);
    standingBox(finish, plan.finishSize, true);
    SceneObject& parking = finish.addChild("parkingPoint");
    // The parking point is given in world space; the finish is the parent.
    parking.setLocalPosition(glm::inverse(plan.finish.rotation()) *
                             (plan.parking.position - plan.finish.position));
    parking.setLocalRotation(glm::inverse(plan.finish.rotation()) * plan.parking.rotation());
    SceneObject& cameras = finish.addChild("cutSceneCameras");
    cameras.setActive(false);
    for (std::size_t i = 0; i < plan.cutSceneCameras.size(); ++i) {
        SceneObject& shot = cameras.addChild("cutSceneCamera" + std::to_string(i));
        const Pose& pose = plan.cutSceneCameras[i];
        shot.setLocalPosition(glm::inverse(plan.finish.rotation()) *
                              (pose.position - plan.finish.position));
        shot.setLocalRotation(glm::inverse(plan.finish.rotation()) * pose.rotation());
        auto& camera = shot.addComponent<Camera>();
        camera.priority = 10 + static_cast<int>(i);
        camera.blendSeconds = 2.0f;
    }
    finish.addComponent<Finish>(&cameras);

    SceneObject& stop = level.addChild("busStop");
    setPose(stop, plan.busStop);
    stop.addComponent<BusStop>();
    group(stop, "waitingGroup", plan.passengers, "passenger",
          [](SceneObject& passenger, const Vec3& offset) {
              passenger.setLocalPosition(offset);
              passenger.addComponent<Animator>();
              passenger.addComponent<CapsuleCollider>(0.35f, 1.8f, true).centre =
                  Vec3(0.0f, 0.9f, 0.0f);
              passenger.addComponent<Passenger>();
              look(passenger, ShapeKind::Capsule, Vec3(0.5f, 1.75f, 0.5f),
                   Color{0.55f, 0.4f, 0.3f, 1});
          });

    // After the waiting group, which must stay the stop's first child.
    SceneObject& shelter = stop.addChild("shelter");
    shelter.setLocalPosition(Vec3(0.0f, 0.0f, -1.5f));
    look(shelter, ShapeKind::Box, Vec3(4.0f, 2.6f, 0.2f), Color{0.5f, 0.6f, 0.65f, 1}).emissive =
        Color{0.1f, 0.15f, 0.2f, 1};

    SceneObject& dropOff = level.addChild("Drop Off Point");
    dropOff.setTag("Drop Off Point");
    dropOff.setLocalPosition(plan.dropOffPoint);

    group(level, "obstacles", plan.obstacles, "obstacle",
          [](SceneObject& obstacle, const BoxPlacement& box) {
              obstacle.setTag("Fail");
              setPose(obstacle, box.pose);
              standingBox(obstacle, box.size);
              look(obstacle, ShapeKind::Box, box.size, Color{0.9f, 0.45f, 0.1f, 1}).emissive =
                  Color{0.25f, 0.1f, 0.0f, 1};
          });
    group(level, "pedestrians", plan.pedestrians, "pedestrian",
          [](SceneObject& pedestrian, const Pose& pose) {
              setPose(pedestrian, pose);
              pedestrian.addComponent<Animator>();
              pedestrian.addComponent<PhysicsBody>().type = BodyType::Kinematic;
              pedestrian.addComponent<CapsuleCollider>(0.35f, 1.8f).centre = Vec3(0.0f, 0.9f, 0.0f);
              pedestrian.addComponent<Pedestrian>();
              look(pedestrian, ShapeKind::Capsule, Vec3(0.5f, 1.75f, 0.5f),
                   Color{0.3f, 0.45f, 0.6f, 1});
          });
    group(level, "traffic", plan.traffic, "traffic",
          [](SceneObject& prop, const BoxPlacement& box) {
              prop.setTag("Traffic");
              setPose(prop, box.pose);
              standingBox(prop, box.size);
              look(prop, ShapeKind::Box, box.size, Color{0.4f, 0.12f, 0.12f, 1});
              const float wheelX = box.size.x * 0.5f, wheelZ = box.size.z * 0.35f;
              int wheel = 0;
              for (float side : {-1.0f, 1.0f})
                  for (float end : {-1.0f, 1.0f}) {
                      SceneObject& w = prop.addChild("wheel" + std::to_string(wheel++));
                      w.setLocalPosition(Vec3(side * wheelX, 0.4f, end * wheelZ));
                      w.addComponent<TrafficWheel>();
                      w.addComponent<MeshShape>(ShapeKind::Sphere, Vec3(0.8f),
                                                Color{0.05f, 0.05f, 0.05f, 1});
                  }
          });
    return level;
}

}  // namespace owl
