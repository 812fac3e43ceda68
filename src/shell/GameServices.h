#pragma once
// The services the game registers with the engine before its first scene: the player's
// preference store, the driving input, the player's actions, the two ad networks and the
// player's settings. Physics is installed apart (PhysicsWorld::install), since some tests run
// scenes without it.
#include <cstdint>
#include <memory>

#include "adnetworks/AdNetworkSettings.h"
#include "store/PrefBackend.h"

namespace owl {

class Engine;

struct GameServicesConfig {
    std::unique_ptr<PrefBackend> prefs;  // null: an in-memory store
    AdNetworkSettings ads;               // the ad networks' back end (scripted unless set)
    std::uint64_t seed = 1;              // the simulated networks' draws
};

void registerGameServices(Engine& engine, GameServicesConfig config);

}  // namespace owl
