#pragma once
// What a bus is made of, in metres, kilograms, newtons and km/h. The defaults are a 12 m city
// bus of 12 t; the bus data file overrides them per bus.
#include <array>

#include "core/Math.h"

namespace owl {

struct VehicleDefinition {
    Vec3 size{2.5f, 3.0f, 12.0f};  // width, height, length of the body
    float mass = 12000.0f;
    float groundClearance = 0.35f;
    // Above the road, in the bus's own axes: a heavy floor and engine keep it low.
    float centreOfMassHeight = 0.9f;
    float angularDrag = 1.0f;
    float engineTorque = 400.0f;  // N·m at the crank

    float wheelRadius = 0.5f;
    float frontAxle = 3.3f;  // forward of the bus's centre
    float rearAxle = -2.6f;  // driven axle
    float halfTrack = 1.05f;
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 32.0f;  // per kilogram of bus, as Bullet counts it
    float suspensionDamping = 4.0f;
    float suspensionCompression = 5.0f;
    float tyreGrip = 1.6f;
    // Body roll the suspension passes on: well below 1 keeps a tall bus on its wheels in turns.
    float rollInfluence = 0.08f;

    float topSpeedKmh = 75.0f;
    float reverseTopSpeedKmh = 15.0f;
    float brakeForce = 90000.0f;       // all wheels together
    float rollingResistance = 0.012f;  // of the bus's weight
    float maxSteerDegrees = 35.0f;
    float steerDegreesAtTopSpeed = 8.0f;
    float steerRate = 2.5f;  // radians per second the front wheels turn

    std::array<float, 4> gearRatios{3.5f, 2.1f, 1.4f, 1.0f};
    float reverseRatio = 3.5f;
    float finalDrive = 5.5f;
    float idleRpm = 650.0f;
    float maxRpm = 2400.0f;
    float upshiftRpm = 2150.0f;
    float downshiftRpm = 1000.0f;
};

}  // namespace owl
