#include "scenes/BusTemplates.h"

#include <iostream>
#include <optional>
#include <string>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/TemplateStore.h"
#include "driving/Bus.h"
#include "driving/DestinationDisplay.h"
#include "driving/DropOffPassenger.h"
#include "menu/BusTuningTable.h"
#include "physics/VehicleController.h"
#include "scenes/BusCatalog.h"
#include "scenes/BusModel.h"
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
            buildBusModel(*bus, catalog.buses[i]);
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
    buildBusModel(model, catalog.buses[static_cast<std::size_t>(busIndex)]);
    // In the garage no bus is on a route.
    if (auto* display = model.getComponent<DestinationDisplay>())
        display->show(DestinationDisplay::kGarageText);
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
