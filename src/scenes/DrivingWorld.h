#pragma once
// The driving scene's world: the night city on its street grid and the level objects that
// stand in it, built from the level file.
#include <string>

namespace owl {

class Engine;
class SceneObject;
struct CityPlan;
struct LevelPlan;
struct MovingPlan;

// The city: ground and pavements of the street grid, buildings, landmarks, lamps, shelters,
// crossings, cars and people; built inactive (the level set-up shows it).
SceneObject& buildCity(Engine& engine, const CityPlan& plan);

// A car of the traffic (tag "Traffic") that drives its closed path and waits for whatever stands
// in its lane ahead.
void buildMovingCar(SceneObject& car, const MovingPlan& plan);

// One level object, inactive. Children in order: its points (the "Reset Point" and, as child 1,
// the start point where the bus is placed), then checkpoints, finish, busStop, the "Drop Off
// Point", obstacles, pedestrians, traffic and the cars that drive round the
// blocks beside the route.
SceneObject& buildLevel(Engine& engine, const LevelPlan& plan, const std::string& name);

}  // namespace owl
