#pragma once
// Touches every plain key once when it starts, reading each with its default and writing
// nothing, so the store stays exactly as it was.
#include "core/Component.h"

namespace owl {

class Prefs : public ComponentOf<Prefs> {
  public:
    void onStart() override;
};

}  // namespace owl
