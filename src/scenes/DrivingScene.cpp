#include "scenes/DrivingScene.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/SceneRegistry.h"
#include "driving/DrivingHud.h"
#include "driving/GameplayManager.h"
#include "driving/GameplaySoundController.h"
#include "driving/MoverCrowd.h"
#include "render/Camera.h"
#include "render/ChaseCamera.h"
#include "render/CockpitCamera.h"
#include "render/RainArea.h"
#include "scenes/AdsConfig.h"
#include "scenes/BusTemplates.h"
#include "scenes/CameraSwitch.h"
#include "scenes/ChaseCameraStart.h"
#include "scenes/DrivingActionBindings.h"
#include "scenes/DrivingUi.h"
#include "scenes/DrivingWorld.h"
#include "scenes/LevelCatalog.h"
#include "scenes/SaveNoticeObject.h"
#include "scenes/SurvivingObjects.h"

namespace owl {

namespace {

void buildSoundHolder(Engine& engine) {
    SceneObject& holder = engine.createObject("GameplaySoundController");
    auto& sounds = holder.addComponent<GameplaySoundController>();
    auto source = [&](const char* name, SoundClip clip, bool loop) {
        return &holder.addChild(name).addComponent<AudioSource>(clip, loop);
    };
    sounds.horn = source("horn", SoundClip::Horn, true);
    sounds.click = source("click", SoundClip::Click, false);
    sounds.reversing = source("reversing", SoundClip::ReversingBeep, true);
    sounds.brake = source("brake", SoundClip::BrakeHiss, false);
    sounds.busStop = source("busStop", SoundClip::Chime, false);
    sounds.fail = source("fail", SoundClip::FailJingle, false);
    sounds.win = source("win", SoundClip::WinJingle, false);
}

void buildDriving(Engine& engine, const LevelCatalog& catalog, const AdsConfig& ads) {
    addAdsControllerObject(engine, ads);

    // First in scene order: the controller starts before the sound holder and the camera.
    SceneObject& managerObject = engine.createObject("GameplayManager");
    auto& manager = managerObject.addComponent<GameplayManager>();
    managerObject.addComponent<DrivingActionBindings>();
    manager.busPrefabs = refsTo(ensureBusTemplates(engine));
    manager.dropOffPassengers = refsTo(ensureDropOffPassengerTemplates(engine));
    // The city's and the levels' people and cars step together, at this turn of the frame.
    engine.createObject("crowd").addComponent<MoverCrowd>();
    manager.city = &buildCity(engine, catalog.city);
    std::vector<SceneObject*> levels;
    std::vector<std::string> stories;
    for (std::size_t i = 0; i < catalog.levels.size(); ++i) {
        const LevelPlan& plan = catalog.levels[i];
        levels.push_back(&buildLevel(engine, plan, "levels" + std::to_string(i)));
        manager.hitsAllowed.push_back(plan.hitsAllowed);
        stories.push_back(plan.story);
        manager.destinations.push_back(plan.name);
    }
    manager.setLevels(std::move(levels));
    manager.setStoryTexts(std::move(stories));

    DrivingHud& hud = buildDrivingUi(engine, manager);
    for (const LevelPlan& plan : catalog.levels) hud.levelRoutes.push_back(plan.route);
    buildSoundHolder(engine);

    SceneObject& camera = engine.createObject("Main Camera");
    camera.addComponent<Camera>();
    auto& chase = camera.addComponent<ChaseCamera>();
    // Narrow streets: the camera comes in front of a building rather than into it.
    for (const CityBuilding& building : catalog.city.buildings) {
        const Vec3 half(building.size.x * 0.5f, 0.0f, building.size.z * 0.5f);
        chase.solids.push_back(
            {building.position - half, building.position + half + Vec3(0, building.size.y, 0)});
    }
    auto& start = camera.addComponent<ChaseCameraStart>();
    // The driver's seat: off until the player switches to it, then a cut to the windscreen.
    SceneObject& cockpit = engine.createObject("Cockpit Camera");
    cockpit.setActive(false);
    cockpit.addComponent<Camera>().blendSeconds = 0.0f;
    start.cockpit = &cockpit.addComponent<CockpitCamera>();
    camera.addComponent<CameraSwitch>().cockpitCamera = &cockpit;

    SceneObject& brain = engine.createObject("CMBrain");
    brain.setActive(false);
    manager.CMBrain = &brain;
    manager.rainParticles = &engine.createObject("rainParticles");
    manager.rainParticles->addComponent<RainArea>();
    manager.rainEffect = &engine.createObject("rainEffect");
    manager.rainEffect->addComponent<RainArea>().density = 0.5f;

    // The scene's own copy of the music object: it removes itself when one survives from the
    // start-up scenes, and plays when the driving scene is started on its own.
    addBackgroundMusicObject(engine);
    // Under the level and hits line at the top, clear of the driving controls at the bottom.
    addSaveNoticeObject(engine, Vec2(0.5f, 1.0f), Vec2(0, -175));
}

}  // namespace

void addDrivingScene(SceneRegistry& registry, std::shared_ptr<const LevelCatalog> levels,
                     const AdsConfig& ads) {
    registry.add(kDrivingSceneIndex,
                 [levels, ads](Engine& engine) { buildDriving(engine, *levels, ads); });
}

}  // namespace owl
