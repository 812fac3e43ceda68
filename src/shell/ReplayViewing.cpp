/*
 * Looks the service up in the engine on each call and keeps no pointer.
 */
#include "shell/ReplayViewing.h"

#include "core/Engine.h"

namespace owl {

ReplayViewing* ReplayViewing::of(const Engine& engine) noexcept {
    return engine.findService<ReplayViewing>();
}

}  // namespace owl
