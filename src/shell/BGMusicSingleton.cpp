#include "shell/BGMusicSingleton.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/VolumeTable.h"
#include "store/PreferenceStore.h"

namespace owl {

BGMusicSingleton::~BGMusicSingleton() {
    if (instance == this) instance = nullptr;
}

void BGMusicSingleton::onLoad() {
    if (instance) {
        engine().destroy(object());
        return;
    }
    engine().keepAcrossLoads(object());
    instance = this;
    // The music starts as the object loads, before any scene's sound holder has set it: from the
    // first note it plays at the menu's level of the stored music volume.
    if (auto* music = object().getComponent<AudioSource>())
        music->setVolume(VolumeTable::volume(Sound::MenuMusic, PreferenceStore::of(engine())));
}

}  // namespace owl
