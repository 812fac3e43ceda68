#pragma once
// Puts the ghost of a best run into the driving scene just loaded: the outline bus and its
// readout on the HUD's top bar, under the checkpoint message.
#include "driving/GhostBus.h"

namespace owl {

class Engine;

void spawnGhostBus(Engine& engine, GhostPath path);

}  // namespace owl
