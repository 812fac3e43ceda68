/*
 * Turns a level plan into a tree of scene objects under one root, which is handed back switched
 * off. The root gets no pose here, so positions set on its direct children stand in world space,
 * while deeper children are placed relative to their parent. Lists such as checkpoints and
 * obstacles share one helper that makes the holder and its children, and a lambda equips each
 * item. Child order matters under the finish and the bus stop.
 */
#include "scenes/DrivingWorld.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "driving/BusStop.h"
#include "driving/Checkpoints.h"
#include "driving/Finish.h"
#include "driving/Passenger.h"
#include "driving/PathMover.h"
#include "driving/Pedestrian.h"
#include "driving/TrafficWheel.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsBody.h"
#include "render/Camera.h"
#include "render/LightSource.h"
#include "render/MeshShape.h"
#include "scenes/CityLook.h"
#include "scenes/LevelCars.h"
#include "scenes/LevelCatalog.h"
#include "scenes/StreetDressing.h"
#include "shell/GameTags.h"
#include "ui/Animator.h"

namespace owl {

namespace {

void setPose(SceneObject& object, const Pose& pose) {
    object.setLocalPosition(pose.position);
    object.setLocalRotation(pose.rotation());
}

// Makes the holder even when items is empty, so the order of the parent's children doesn't depend
// on the plan. Three items give itemName0 to itemName2 in plan order, each already attached when
// build receives it.
template <class Item, class Build>
void group(SceneObject& parent, const char* name, const std::vector<Item>& items,
           const char* itemName, Build build) {
    SceneObject& list = parent.addChild(name);
    for (std::size_t i = 0; i < items.size(); ++i)
        build(list.addChild(itemName + std::to_string(i)), items[i]);
}

}  // namespace

SceneObject& buildLevel(Engine& engine, const LevelPlan& plan, const std::string& name) {
    SceneObject& level = engine.createObject(name);
    // Switched off before anything is added, so the level is never active while half built.
    level.setActive(false);

    for (const LevelPoint& point : plan.points) {
        SceneObject& marker = level.addChild(point.name);
        if (!point.tag.empty()) marker.setTag(point.tag);
        setPose(marker, point.pose);
    }

    group(level, "checkpoints", plan.checkpoints, "checkpoint",
          [](SceneObject& checkpoint, const Pose& pose) {
              setPose(checkpoint, pose);
              standingBox(checkpoint, Vec3(7.0f, 4.0f, 2.0f), true);
              // Repeats the box's width of 7.0 from the line above; change both together.
              markCheckpoint(checkpoint, 7.0f);
              checkpoint.addComponent<Checkpoints>();
          });

    SceneObject& finish = level.addChild("finish");
    setPose(finish, plan.finish);
    standingBox(finish, plan.finishSize, true);
    // World values are made local by undoing the finish's pose: subtract its position, then apply
    // its inverse rotation. With the finish turned 90 degrees about y and the parking point 3
    // along world x from it, the local position is (0, 0, 3).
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
        // Priorities rise with plan order: 10, 11, 12 and so on.
        camera.priority = 10 + static_cast<int>(i);
        // The first and the last shot are cut to behind the black overlay; the shots between
        // them glide in from the one before.
        const bool cut = i == 0 || i + 1 == plan.cutSceneCameras.size();
        // Four shots get blends of 0, 2, 2 and 0 seconds; with one or two shots, all are cuts.
        camera.blendSeconds = cut ? 0.0f : 2.0f;
    }
    finish.addComponent<Finish>(&cameras);
    // After the parking point and the cameras: the finish finds them by their order.
    markFinishBay(finish, plan.finishSize);

    SceneObject& stop = level.addChild("busStop");
    setPose(stop, plan.busStop);
    stop.addComponent<BusStop>();
    group(stop, "waitingGroup", plan.passengers, "passenger",
          [](SceneObject& passenger, const Vec3& offset) {
              passenger.setLocalPosition(offset);
              passenger.addComponent<Animator>();
              // The centre is raised by 0.9, half of 1.8, so the capsule stands on the passenger's
              // origin instead of being centred on it.
              passenger.addComponent<CapsuleCollider>(0.35f, 1.8f, true).centre =
                  Vec3(0.0f, 0.9f, 0.0f);
              passenger.addComponent<Passenger>();
              dressPerson(passenger, Color{0.55f, 0.4f, 0.3f, 1});
          });

    // After the waiting group, which must stay the stop's first child.
    SceneObject& shelter = stop.addChild("shelter");
    // Behind the waiting people, its back to the buildings, facing the road.
    shelter.setLocalPosition(Vec3(1.8f, 0.0f, 0.0f));
    shelter.setLocalRotation(eulerDegrees(0.0f, -90.0f, 0.0f));
    dressShelter(shelter);

    SceneObject& dropOff = level.addChild("Drop Off Point");
    dropOff.setTag(tag::kDropOffPoint);
    dropOff.setLocalPosition(plan.dropOffPoint);

    group(level, "obstacles", plan.obstacles, "obstacle",
          [](SceneObject& obstacle, const BoxPlacement& box) {
              obstacle.setTag(tag::kFail);
              setPose(obstacle, box.pose);
              standingBox(obstacle, box.size);
              dressObstacle(obstacle, box);
          });
    group(level, "pedestrians", plan.pedestrians, "pedestrian",
          [](SceneObject& pedestrian, const PedestrianPlan& person) {
              setPose(pedestrian, person.pose);
              // A person with an empty walk gets no mover. Otherwise the path opens with the
              // starting position, so two walk points make a path of three and the first leg
              // begins where the person stands.
              if (!person.walk.empty()) {
                  auto& walk = pedestrian.addComponent<PathMover>();
                  walk.path.push_back(person.pose.position);
                  walk.path.insert(walk.path.end(), person.walk.begin(), person.walk.end());
                  walk.speed = 1.3f;
                  walk.pause = 2.0f;
              }
              pedestrian.addComponent<Animator>();
              // Kinematic, so forces and collisions don't push the person off the path.
              pedestrian.addComponent<PhysicsBody>().type = BodyType::Kinematic;
              pedestrian.addComponent<CapsuleCollider>(0.35f, 1.8f).centre = Vec3(0.0f, 0.9f, 0.0f);
              pedestrian.addComponent<Pedestrian>();
              dressPerson(pedestrian, Color{0.3f, 0.45f, 0.6f, 1});
          });
    group(level, "traffic", plan.traffic, "traffic",
          [](SceneObject& prop, const BoxPlacement& box) {
              prop.setTag(tag::kTraffic);
              setPose(prop, box.pose);
              standingBox(prop, box.size);
              dressCar(prop, box.size, Color{0.4f, 0.12f, 0.12f, 1});
          });
    // One component takes the whole list of cars, unlike the traffic above, which gets an object
    // for each box.
    level.addChild("cars").addComponent<LevelCars>(plan.cars);
    return level;
}

}  // namespace owl
