/*
 * Reads the garage's buses from JSON into BusPlans, keeping the file's order. One DataReader
 * collects failures across the whole list, and parse returns either the full catalog or an empty
 * one with an error.
 */
#include "scenes/BusCatalog.h"

#include "scenes/DataFolder.h"
#include "scenes/DataReader.h"

namespace owl {

namespace {

using Json = DataReader::Json;

BusPlan readBus(DataReader& in, const Json& bus, const std::string& field) {
    BusPlan plan;
    VehicleDefinition& v = plan.vehicle;
    plan.name = in.text(bus, field, "name");
    // These strings must match the ones buildBusModel compares against. The choice comes back as
    // an index here, so "doubleDecker" gives styles[2].
    static constexpr std::string_view styles[] = {"city", "articulated", "doubleDecker"};
    if (in.member(bus, field, "style", true))
        plan.style = styles[in.choice(bus, field, "style", styles)];
    const Vec3 paint = in.vec3(bus, field, "paint", Vec3(1.0f));
    if (paint.x < 0 || paint.x > 1 || paint.y < 0 || paint.y > 1 || paint.z < 0 || paint.z > 1)
        in.fail(field + ".paint", "each colour channel must be from 0 to 1");
    plan.paint = {paint.x, paint.y, paint.z, 1.0f};
    v.size = in.vec3(bus, field, "size", v.size);
    if (v.size.x < 1 || v.size.y < 1 || v.size.z < 3 || v.size.x > 5 || v.size.y > 6 ||
        v.size.z > 25)
        in.fail(field + ".size", "must be a bus: 1-5 m wide, 1-6 m high, 3-25 m long");
    // Mass, angular drag and engine torque are read without a fallback, while the numbers after
    // them pass the one VehicleDefinition starts with.
    v.mass = in.number(bus, field, "mass", 500.0f, 60000.0f);
    v.angularDrag = in.number(bus, field, "angularDrag", 0.0f, 100.0f);
    v.engineTorque = in.number(bus, field, "engineTorque", 10.0f, 10000.0f);
    v.topSpeedKmh = in.number(bus, field, "topSpeedKmh", 10.0f, 200.0f, v.topSpeedKmh);
    v.wheelRadius = in.number(bus, field, "wheelRadius", 0.2f, 1.5f, v.wheelRadius);
    v.frontAxle = in.number(bus, field, "frontAxle", 0.5f, 12.0f, v.frontAxle);
    v.rearAxle = in.number(bus, field, "rearAxle", -12.0f, -0.5f, v.rearAxle);
    v.halfTrack = in.number(bus, field, "halfTrack", 0.4f, 2.5f, v.halfTrack);
    // Axles are measured from the bus's middle, front positive and rear negative. A 10 m bus
    // allows 5 m each way, so a frontAxle of 5.5 passes its own range but fails here. The check
    // waits for in.ok() so that it compares only values that were read properly.
    if (in.ok() && (v.frontAxle > v.size.z * 0.5f || -v.rearAxle > v.size.z * 0.5f))
        in.fail(field, "the axles must lie within the bus's length");
    return plan;
}

}  // namespace

BusCatalog::Loaded BusCatalog::parse(const std::string& text, const std::string& fileName) {
    return DataReader::guarded<Loaded>(fileName, [&]() -> Loaded {
        DataReader in(fileName);
        const Json root = in.parse(text);
        Loaded loaded;
        const Json& buses = in.exactList(root, "buses", kBusCount, "buses");
        for (std::size_t i = 0; i < buses.size() && in.ok(); ++i)
            loaded.catalog.buses.push_back(readBus(in, buses[i], DataReader::at("buses", i)));
        // A bus that fails has already been pushed, along with those before it, so the list is
        // cleared.
        if (!in.ok()) {
            loaded.catalog = {};
            loaded.error = in.error();
        }
        return loaded;
    });
}

BusCatalog::Loaded BusCatalog::load(const std::filesystem::path& path) {
    return DataReader::load(path, &BusCatalog::parse);
}

std::filesystem::path BusCatalog::defaultPath() {
    return DataFolder::file("buses.json");
}

}  // namespace owl
