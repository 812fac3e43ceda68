#pragma once
// A checkpoint: the first time the bus passes it, the respawn point moves here.
#include "core/Component.h"

namespace owl {

class Checkpoints : public ComponentOf<Checkpoints> {
  public:
    void onTrigger(SceneObject& other) override;
};

}  // namespace owl
