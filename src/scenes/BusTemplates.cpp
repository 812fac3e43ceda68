#include "scenes/BusTemplates.h"

#include <iostream>
#include <optional>
#include <string>

#include "driving/Bus.h"
#include "driving/DropOffPassenger.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/VehicleController.h"
#include "scenes/BusCatalog.h"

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
            stock.buses.push_back({"Bus " + std::to_string(i + 1), {}, {}});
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
    for (std::size_t i = 0; i < catalog.buses.size(); ++i) {
        const std::string name = "Bus" + std::to_string(i);
        SceneObject* bus = store.find(name);
        if (!bus) {
            bus = &store.create(name);
            bus->setTag("Player");
            VehicleController::assemble(*bus, catalog.buses[i].vehicle);
            bus->addComponent<Bus>().door = bus->childNamed("Door");
        }
        buses.push_back(bus);
    }
    return buses;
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
        }
        passengers.push_back(passenger);
    }
    return passengers;
}

}  // namespace owl
