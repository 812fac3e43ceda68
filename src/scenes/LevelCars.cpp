/*
 * Builds the level's moving cars as children of the component's object when it starts.
 */
#include "scenes/LevelCars.h"

#include <string>

#include "core/SceneObject.h"
#include "scenes/DrivingWorld.h"

namespace owl {

void LevelCars::onStart() {
    // Counting from the children already there keeps a second start from adding the same cars
    // again.
    for (std::size_t i = object().childCount(); i < cars.size(); ++i)
        buildMovingCar(object().addChild("car" + std::to_string(i)), cars[i]);
}

}  // namespace owl
