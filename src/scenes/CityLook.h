#pragma once
// How the things of the night city look and stand: solid boxes with the shape and the collider
// made from the same size, cars, road obstacles and people. The city and the levels share them.
#include <string>

#include "core/Color.h"
#include "core/Math.h"
#include "render/MeshShape.h"

namespace owl {

class BoxCollider;
class SceneObject;
struct BoxPlacement;

// A collider box standing on its object's origin (its base at the origin).
BoxCollider& standingBox(SceneObject& object, const Vec3& size, bool trigger = false);
// The visible shape of a standing box or other upright shape, its base at the origin.
MeshShape& look(SceneObject& object, ShapeKind kind, const Vec3& size, Color color,
                const Vec3& base = Vec3(0.0f));
// A car body of `size` (length along z) with a cabin, lights and four spinning wheels.
void dressCar(SceneObject& car, const Vec3& size, Color paint);
// A road obstacle by its kind: road works, a barrier, a cone, a bollard or a parked car.
void dressObstacle(SceneObject& obstacle, const BoxPlacement& box);
// A person of the usual height, in `clothes`.
void dressPerson(SceneObject& person, Color clothes);
// A bus-stop shelter: back panel, roof, bench and a lit poster; the stop's sign post.
void dressShelter(SceneObject& shelter);

}  // namespace owl
