/*
 * Starts SDL without naming any subsystem and calls SDL_Quit only after a successful start.
 */
#include "desktop/DesktopSession.h"

#include <SDL2/SDL.h>

namespace owl::desktop {

DesktopSession::DesktopSession() {
    ok_ = SDL_Init(0) == 0;
    if (!ok_) error_ = SDL_GetError();
}

DesktopSession::~DesktopSession() {
    if (ok_) SDL_Quit();
}

}  // namespace owl::desktop
