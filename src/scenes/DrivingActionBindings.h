#pragma once
// Scene wiring: the player's keys and pad buttons in the driving scene act as its on-screen
// buttons would. Pause and respawn press the top bar's buttons; the horn is held and let go
// through the horn button, so it sounds only while the driving controls are shown.
#include "core/Component.h"

namespace owl {

class Button;

class DrivingActionBindings : public ComponentOf<DrivingActionBindings> {
  public:
    void onLoad() override;
    void onDestroyed() override;

  private:
    // The first active, interactable button bound to the handler, as a tap would find it.
    [[nodiscard]] Button* buttonFor(const char* handler) const;
    void press(const char* handler);

    bool hornPressed_ = false;
};

}  // namespace owl
