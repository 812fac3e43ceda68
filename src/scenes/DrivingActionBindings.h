#pragma once
// Scene wiring: the player's keys and pad buttons in the driving scene act as its on-screen
// buttons would, and only on a button the player could press now (shown, not sliding, nothing
// covering it). Pause presses the top bar's pause button, or RESUME while the pause menu is up;
// respawn presses the respawn button; the camera key presses VIEW; the horn is held and let go
// through the horn button, so it sounds only while the driving controls are shown.
#include "core/Component.h"

namespace owl {

class Button;

class DrivingActionBindings : public ComponentOf<DrivingActionBindings> {
  public:
    void onLoad() override;
    void onDestroyed() override;

  private:
    // The first button bound to the handler that a tap at its middle would press now.
    [[nodiscard]] Button* buttonFor(const char* handler) const;
    bool press(const char* handler);

    bool hornPressed_ = false;
};

}  // namespace owl
