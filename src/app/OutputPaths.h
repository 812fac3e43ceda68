#pragma once
// What a run writes must never land on what it reads: the trace and the screenshots folder are
// refused when they name the player's store, a script, a data file or one of their folders.
#include <string>

#include "app/RunOptions.h"

namespace owl {

// Empty when the outputs are clear of the inputs; else the message for the player.
[[nodiscard]] std::string outputsOverwritingInputs(const RunOptions& options);

}  // namespace owl
