/*
 * Creates the ad controller and background music objects for whichever scene builder calls for
 * them, each as a new root object.
 */
#include "scenes/SurvivingObjects.h"

#include "ads/AdsController.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "scenes/AdsConfig.h"
#include "shell/BGMusicSingleton.h"

namespace owl {

void addAdsControllerObject(Engine& engine, const AdsConfig& ads) {
    auto& controller = engine.createObject("AdsController").addComponent<AdsController>();
    // The settings are assigned after the component is added, so its constructor cannot use them.
    controller.adIds = ads.adIds;
    controller.showDebugs = ads.showDebugs;
}

void addBackgroundMusicObject(Engine& engine) {
    SceneObject& music = engine.createObject("BG Audio Source");
    // First, so that a copy removes itself before its music can start.
    music.addComponent<BGMusicSingleton>();
    music.addComponent<AudioSource>(SoundClip::Music, true, true);
}

}  // namespace owl
