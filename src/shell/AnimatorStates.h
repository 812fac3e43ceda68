#pragma once
// The animator states the game plays and the desktop draws: panels slide in and out, people
// walk.
#include "ui/PanelSlide.h"

namespace owl::animState {

inline constexpr const char* kMenuOn = "Menu On";
inline constexpr const char* kMenuOff = "Menu Off";
inline constexpr const char* kWalk = "walk";

// The states that slide a panel in and out on the desktop.
inline PanelSlide panelSlide() {
    return {kMenuOn, kMenuOff};
}

}  // namespace owl::animState
