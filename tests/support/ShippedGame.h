#pragma once
// An engine with the game's three scenes built from the shipped content, its services and its
// physics, as the program makes one (without a store on disk or a trace file).
#include <memory>

#include "core/Engine.h"
#include "core/EngineConfig.h"
#include "physics/PhysicsWorld.h"
#include "scenes/AdsConfig.h"
#include "scenes/CityPlan.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiLayoutFile.h"
#include "shell/GameServices.h"

namespace owl::test {

// `drawsPicture` false makes it a run without a window, as headless.
inline std::unique_ptr<Engine> makeShippedGame(bool drawsPicture = true) {
    static const auto levels = std::make_shared<const LevelCatalog>(
        LevelCatalog::loadWithCity(LevelCatalog::defaultPath(), CityPlan::defaultPath()).catalog);
    EngineConfig config;
    config.scenes = gameScenes(AdsConfig{}, UiLayoutFile{}, levels);
    config.drawsPicture = drawsPicture;
    auto engine = std::make_unique<Engine>(std::move(config));
    registerGameServices(*engine, {});
    PhysicsWorld::install(*engine);
    return engine;
}

}  // namespace owl::test
