#pragma once
// The things on the pavements that make a street read as one: trees along the kerbs, a bench and
// a bin on every block, and traffic lights on the corners of the junctions inside the city. Only
// shapes: nothing here collides, so the bus drives as it did.
namespace owl {

class SceneObject;
struct CityGrid;

// Under `city`: `furniture/blockK` for each block (its trees, bench and bin) and
// `trafficLights/junctionK` for each junction inside the grid (two poles on opposite corners).
void placeStreetFurniture(SceneObject& city, const CityGrid& grid);

}  // namespace owl
