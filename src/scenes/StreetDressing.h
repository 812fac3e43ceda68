#pragma once
// The street furniture that tells the player where the road is and where to drive: lane markings
// on the asphalt, kerbs round the pavements, shaped lamp heads, the glowing gates at checkpoints
// and the lit bay at the finish stop. Only shapes: nothing here collides,
// so the bus drives as it did on the bare streets.
#include "core/Math.h"

namespace owl {

class SceneObject;
struct CityGrid;

// Dashed centre lines on every street between its junctions and on the boulevard round the city.
void paintLaneMarkings(SceneObject& city, const CityGrid& grid);
// A kerb of light stone round a pavement of `size` (its base at the object's origin), a little
// higher than the paving so the edge of the road catches the lamp light.
void addKerbs(SceneObject& pavement, const Vec3& size);
// The head of a street lamp: a dark hood over a glowing lens, on the object at the lamp's top.
void dressLampHead(SceneObject& head);
// A gate of two glowing posts and a bar over the road, and a glowing band across it on the ground,
// `width` metres wide.
void markCheckpoint(SceneObject& checkpoint, float width);
// The finish bay outlined in glowing yellow on the ground round a zone of `size`. It only glows:
// a lamp of its own would have the street lamps' light baked again at every level's start.
void markFinishBay(SceneObject& finish, const Vec3& size);

}  // namespace owl
