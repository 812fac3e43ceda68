#include "scenes/DrivingScene.h"

#include "ads/AdsController.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/ChaseCamera.h"
#include "platform/Engine.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusTemplates.h"
#include "scenes/ChaseCameraStart.h"
#include "scenes/DrivingUi.h"
#include "scenes/DrivingWorld.h"
#include "scenes/LevelCatalog.h"

namespace owl {

namespace {

void buildSoundHolder(Engine& engine) {
    SceneObject& holder = engine.createObject("GameplaySoundController");
    auto& sounds = holder.addComponent<GameplaySoundController>();
    auto source = [&](const char* name, bool loop) {
        return &holder.addChild(name).addComponent<AudioSource>(name, loop);
    };
    sounds.horn = source("horn", true);
    sounds.click = source("click", false);
    sounds.reversing = source("reversing", true);
    sounds.brake = source("brake", false);
    sounds.busStop = source("busStop", false);
    sounds.fail = source("fail", false);
    sounds.win = source("win", false);
}

void buildDriving(Engine& engine, const LevelCatalog& catalog, const AdsConfig& ads) {
    auto& controller = engine.createObject("AdsController").addComponent<AdsController>();
    controller.adIds = ads.adIds;
    controller.showDebugs = ads.showDebugs;

    // First in scene order: the controller starts before the sound holder and the camera.
    auto& manager = engine.createObject("GameplayManager").addComponent<GameplayManager>();
    manager.busPrefabs = ensureBusTemplates(engine);
    manager.dropOffPassengers = ensureDropOffPassengerTemplates(engine);
    manager.city = &buildCity(engine, catalog.city);
    std::vector<SceneObject*> levels;
    std::vector<std::string> stories;
    for (std::size_t i = 0; i < catalog.levels.size(); ++i) {
        const LevelPlan& plan = catalog.levels[i];
        levels.push_back(&buildLevel(engine, plan, "levels" + std::to_string(i)));
        manager.hitsAllowed.push_back(plan.hitsAllowed);
        stories.push_back(plan.story);
    }
    manager.setLevels(std::move(levels));
    manager.setStoryTexts(std::move(stories));

    buildDrivingUi(engine, manager);
    buildSoundHolder(engine);

    SceneObject& camera = engine.createObject("Main Camera");
    camera.addComponent<Camera>();
    camera.addComponent<ChaseCamera>();
    camera.addComponent<ChaseCameraStart>();

    SceneObject& brain = engine.createObject("CMBrain");
    brain.setActive(false);
    manager.CMBrain = &brain;
    manager.rainParticles = &engine.createObject("rainParticles");
    manager.rainEffect = &engine.createObject("rainEffect");

    // The music object survives scene loads once the start-up scenes made it; a scene started
    // on its own brings a plain one of its own.
    if (!engine.find("BG Audio Source"))
        engine.createObject("BG Audio Source").addComponent<AudioSource>("music", true, true);
}

}  // namespace

void addDrivingScene(SceneRegistry& registry, std::shared_ptr<const LevelCatalog> levels,
                     const AdsConfig& ads) {
    registry.add(kDrivingSceneIndex,
                 [levels, ads](Engine& engine) { buildDriving(engine, *levels, ads); });
}

}  // namespace owl
