#include "shell/BGMusicSingleton.h"

#include "core/Engine.h"
#include "core/SceneObject.h"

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
}

}  // namespace owl
