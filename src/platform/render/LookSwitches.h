#pragma once
// Which parts of the night look are drawn. OWL_LOOK_OFF holds a comma-separated list of names
// (`shadows`, `reflections`, `splashes`, `sparks`, ...) that are left out, so each part's cost
// can be measured by running with it and without it.
#include <string>
#include <string_view>
#include <vector>

namespace owl {

class LookSwitches {
  public:
    LookSwitches() = default;
    explicit LookSwitches(std::string_view offList);
    // The list from OWL_LOOK_OFF (none when it is unset).
    [[nodiscard]] static LookSwitches fromEnvironment();

    [[nodiscard]] bool on(std::string_view name) const;

  private:
    std::vector<std::string> off_;
};

}  // namespace owl
