#pragma once
// The splash scene's timer: loads the menu scene after 3 seconds of game time.
#include "core/Component.h"

namespace owl {

class SplashManager : public ComponentOf<SplashManager> {
  public:
    void onStart() override;

  private:
    TimedRoutine LoadGame();
};

}  // namespace owl
