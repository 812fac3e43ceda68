#pragma once
// Keeps exactly one background-music object ("BG Audio Source", which also carries the music
// player) alive across scene loads: the first copy survives, later copies remove themselves
// before their music can start, and the first sets the music to the menu's level of the stored
// music volume before it plays. Add it before the object's AudioSource.
#include "core/Component.h"
#include "core/InstanceOf.h"

namespace owl {

class BGMusicSingleton : public ComponentOf<BGMusicSingleton>, public InstanceOf<BGMusicSingleton> {
  public:
    // `instance`: the component on the surviving background-music object.

    ~BGMusicSingleton() override;

    void onLoad() override;
};

}  // namespace owl
