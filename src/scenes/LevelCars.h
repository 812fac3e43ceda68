#pragma once
// A level's moving traffic, built when the level is first shown rather than with the scene: the
// driving scene holds all fifteen levels, and only the one being played needs its cars.
#include <vector>

#include "core/Component.h"
#include "scenes/CityPlan.h"

namespace owl {

class LevelCars : public ComponentOf<LevelCars> {
  public:
    LevelCars() = default;
    explicit LevelCars(std::vector<MovingPlan> cars) : cars(std::move(cars)) {}

    std::vector<MovingPlan> cars;

    // Adds `carK` under its object for each car, each starting in the same pass.
    void onStart() override;
};

}  // namespace owl
