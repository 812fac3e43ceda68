#include "scenes/BusTemplates.h"

#include <iostream>
#include <optional>
#include <string>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/TemplateStore.h"
#include "driving/Bus.h"
#include "driving/DropOffPassenger.h"
#include "menu/BusTuningTable.h"
#include "physics/VehicleController.h"
#include "render/LightSource.h"
#include "render/MeshShape.h"
#include "scenes/BusCatalog.h"
#include "scenes/CityLook.h"
#include "shell/GameTags.h"
#include "store/PreferenceStore.h"
#include "ui/Animator.h"

namespace owl {

namespace {

// The program refuses a bad bus file before any scene is built, so this load only fails when a
// test or tool builds scenes without that check; the stock buses stand in then.
std::optional<BusCatalog>& chosenBuses() {
    static std::optional<BusCatalog> chosen;
    return chosen;
}

const BusCatalog& standardBuses() {
    if (const auto& chosen = chosenBuses()) return *chosen;
    static const BusCatalog catalog = [] {
        BusCatalog::Loaded loaded = BusCatalog::load(BusCatalog::defaultPath());
        if (loaded.error.empty()) return loaded.catalog;
        std::cerr << "owlroute: " << loaded.error << "; using the stock buses\n";
        BusCatalog stock;
        for (int i = 0; i < static_cast<int>(BusCatalog::kBusCount); ++i)
            stock.buses.push_back({"Bus " + std::to_string(i + 1), "city", {}, {}});
        return stock;
    }();
    return catalog;
}

}  // namespace

namespace {

MeshShape& panel(SceneObject& bus, const std::string& name, const Vec3& size, const Vec3& at,
                 Color color) {
    auto& shape = bus.addChild(name).addComponent<MeshShape>(ShapeKind::Box, size, color);
    shape.offset = at;
    return shape;
}

// A band of lit windows along both sides, from `from` to `to` along the bus, at `height`.
void windowBand(SceneObject& bus, const std::string& name, const Vec3& size, float from, float to,
                float height) {
    for (float side : {-1.0f, 1.0f})
        panel(bus, name + (side < 0 ? "Left" : "Right"), Vec3(0.05f, 0.9f, to - from),
              Vec3(side * (size.x * 0.5f + 0.01f), height, (from + to) * 0.5f),
              Color{0.9f, 0.85f, 0.6f, 1.0f})
            .emissive = Color{0.9f, 0.8f, 0.5f, 1.0f};
}

// The bus as the player sees it: a painted body in its style (a city bus; two sections joined
// by a dark bellows; two decks under one roof), lit windows, headlights, tail lights and a
// destination sign.
void dressBus(SceneObject& bus, const BusPlan& entry) {
    const Vec3 size = entry.vehicle.size;
    const float half = size.z * 0.5f;
    const float bodyHeight = size.y - 0.5f;
    if (entry.style == "articulated") {
        const float joint = -half * 0.2f;  // the bellows sits behind the middle door
        panel(bus, "look", Vec3(size.x, bodyHeight, half - joint - 0.5f),
              Vec3(0, 0.25f + size.y * 0.5f, (half + joint + 0.5f) * 0.5f), entry.paint);
        panel(bus, "rearSection", Vec3(size.x, bodyHeight, half + joint - 0.5f),
              Vec3(0, 0.25f + size.y * 0.5f, (joint - 0.5f - half) * 0.5f), entry.paint);
        panel(bus, "bellows", Vec3(size.x * 0.94f, bodyHeight * 0.92f, 1.0f),
              Vec3(0, 0.25f + size.y * 0.5f, joint), Color{0.08f, 0.08f, 0.09f, 1});
        windowBand(bus, "windowsFront", size, joint + 0.7f, half - 0.6f, size.y * 0.72f);
        windowBand(bus, "windowsRear", size, -half + 0.8f, joint - 0.7f, size.y * 0.72f);
    } else if (entry.style == "doubleDecker") {
        panel(bus, "look", Vec3(size.x, bodyHeight, size.z), Vec3(0, 0.25f + size.y * 0.5f, 0),
              entry.paint);
        panel(bus, "deckStripe", Vec3(size.x + 0.04f, 0.25f, size.z + 0.04f),
              Vec3(0, size.y * 0.55f, 0), Color{0.95f, 0.92f, 0.85f, 1});
        windowBand(bus, "windowsLower", size, -half + 1.0f, half - 1.6f, size.y * 0.38f);
        windowBand(bus, "windowsUpper", size, -half + 0.6f, half - 0.4f, size.y * 0.78f);
        panel(bus, "windscreenUpper", Vec3(size.x * 0.85f, 0.9f, 0.05f),
              Vec3(0, size.y * 0.78f, half + 0.01f), Color{0.9f, 0.85f, 0.6f, 1})
            .emissive = Color{0.7f, 0.6f, 0.4f, 1.0f};
    } else {
        panel(bus, "look", Vec3(size.x, bodyHeight, size.z), Vec3(0, 0.25f + size.y * 0.5f, 0),
              entry.paint);
        windowBand(bus, "windows", size, -half + 1.2f, half - 0.4f, size.y * 0.72f);
    }
    panel(bus, "windscreen", Vec3(size.x * 0.9f, 1.2f, 0.05f), Vec3(0, 1.9f, half + 0.01f),
          Color{0.15f, 0.2f, 0.25f, 1});
    panel(bus, "destinationSign", Vec3(size.x * 0.7f, 0.35f, 0.06f),
          Vec3(0, size.y - 0.2f, half + 0.02f), Color{1.0f, 0.6f, 0.1f, 1})
        .emissive = Color{1.6f, 0.9f, 0.1f, 1};
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& lamp = bus.addChild(side < 0 ? "headlightLeft" : "headlightRight");
        lamp.setLocalPosition(Vec3(side * size.x * 0.35f, 0.9f, half + 0.05f));
        auto& glow = lamp.addComponent<MeshShape>(ShapeKind::Box, Vec3(0.4f, 0.25f, 0.05f),
                                                  Color{1, 1, 0.9f, 1});
        glow.emissive = Color{1.5f, 1.4f, 1.2f, 1};
        auto& beam =
            lamp.addComponent<LightSource>(LightKind::Spot, Color{1, 0.95f, 0.85f, 1}, 35.0f, 2.0f);
        beam.spotAngle = 55.0f;
        SceneObject& tail = bus.addChild(side < 0 ? "tailLightLeft" : "tailLightRight");
        tail.setLocalPosition(Vec3(side * size.x * 0.4f, 1.0f, -half - 0.05f));
        tail.addComponent<MeshShape>(ShapeKind::Box, Vec3(0.3f, 0.3f, 0.05f),
                                     Color{1, 0.1f, 0.1f, 1})
            .emissive = Color{1.2f, 0.05f, 0.05f, 1};
    }
}

}  // namespace

void useBusCatalog(BusCatalog catalog) {
    chosenBuses() = std::move(catalog);
}

std::vector<SceneObject*> ensureBusTemplates(Engine& engine) {
    TemplateStore& store = engine.templates();
    const BusCatalog& catalog = standardBuses();
    std::vector<SceneObject*> buses;
    bool created = false;
    for (std::size_t i = 0; i < catalog.buses.size(); ++i) {
        const std::string name = "Bus" + std::to_string(i);
        SceneObject* bus = store.find(name);
        if (!bus) {
            bus = &store.create(name);
            bus->setTag(tag::kPlayer);
            VehicleController::assemble(*bus, catalog.buses[i].vehicle, tag::bus());
            bus->addComponent<Bus>().door = bus->childNamed("Door");
            dressBus(*bus, catalog.buses[i]);
            created = true;
        }
        buses.push_back(bus);
    }
    // Made once per run, as the game starts: the upgrades the player earned before go in now,
    // not only when the garage next shows each bus.
    if (created) BusTuningTable::tuneUpgradedTemplates(buses, PreferenceStore::of(engine));
    return buses;
}

void dressBusModel(SceneObject& model, int busIndex) {
    const BusCatalog& catalog = standardBuses();
    if (busIndex < 0 || busIndex >= static_cast<int>(catalog.buses.size())) return;
    dressBus(model, catalog.buses[static_cast<std::size_t>(busIndex)]);
}

std::vector<SceneObject*> ensureDropOffPassengerTemplates(Engine& engine) {
    TemplateStore& store = engine.templates();
    std::vector<SceneObject*> passengers;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "dropOffPassengers" + std::to_string(i);
        SceneObject* passenger = store.find(name);
        if (!passenger) {
            passenger = &store.create(name);
            // Four builds of people, told apart by their height.
            passenger->setLocalScale(Vec3(1.0f, 0.9f + 0.08f * static_cast<float>(i), 1.0f));
            passenger->addComponent<Animator>();
            passenger->addComponent<DropOffPassenger>();
            // Dressed as the people waiting at the stop: a body and a head on it.
            dressPerson(*passenger, Color{0.3f + 0.15f * static_cast<float>(i), 0.35f,
                                          0.55f - 0.1f * static_cast<float>(i), 1});
        }
        passengers.push_back(passenger);
    }
    return passengers;
}

}  // namespace owl
