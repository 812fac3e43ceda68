#pragma once
// Which animator states slide a panel into view and out of it, as the game names them.
#include <string>

namespace owl {

struct PanelSlide {
    std::string in;
    std::string out;
};

}  // namespace owl
