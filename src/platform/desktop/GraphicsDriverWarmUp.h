#pragma once
// Loads the GL library and Mesa's driver on a thread of their own while the game reads its data
// files and opens its store, so the window's GL context, opened next, finds them loaded: linking
// a driver that carries a compiler is a large share of a window's start. Nothing is loaded when
// there is no display to open a window on.
#include <thread>

namespace owl::desktop {

class GraphicsDriverWarmUp {
  public:
    GraphicsDriverWarmUp();
    GraphicsDriverWarmUp(const GraphicsDriverWarmUp&) = delete;
    GraphicsDriverWarmUp& operator=(const GraphicsDriverWarmUp&) = delete;
    // Waits for the loading, so the program never ends while a library is half loaded.
    ~GraphicsDriverWarmUp();

  private:
    std::thread loader_;
};

}  // namespace owl::desktop
