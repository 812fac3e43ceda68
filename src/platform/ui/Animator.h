#pragma once
// Plays a named animation state (the game names them). The desktop renderer animates
// panels from the state and the time since it began; headless only records it.
#include <string>

#include "core/Component.h"

namespace owl {

class Animator final : public ComponentOf<Animator> {
  public:
    void play(std::string state);
    [[nodiscard]] const std::string& state() const noexcept { return state_; }
    // Real time at which the current state began.
    [[nodiscard]] double stateStartedAt() const noexcept { return startedAt_; }

  private:
    std::string state_;
    double startedAt_ = 0;
};

}  // namespace owl
