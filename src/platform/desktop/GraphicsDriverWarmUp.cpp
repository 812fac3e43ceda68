#include "desktop/GraphicsDriverWarmUp.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace owl::desktop {

namespace {

// Where Debian and its kin keep Mesa's drivers; every Mesa driver there shares one library, so
// loading the software one loads the code of the others too.
#ifdef OWL_LIBRARY_ARCHITECTURE
constexpr const char* kMesaDriver = "/usr/lib/" OWL_LIBRARY_ARCHITECTURE "/dri/swrast_dri.so";
#else
constexpr const char* kMesaDriver = "/usr/lib/dri/swrast_dri.so";
#endif

void load() {
    // The flags SDL and Mesa's loader open them with, so their own opening finds them as loaded.
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!std::getenv("LIBGL_DRIVERS_PATH")) dlopen(kMesaDriver, RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

GraphicsDriverWarmUp::GraphicsDriverWarmUp() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    try {
        loader_ = std::thread(load);
    } catch (const std::system_error&) {
        // No thread: the window loads the driver itself, as it would anyway.
    }
}

GraphicsDriverWarmUp::~GraphicsDriverWarmUp() {
    if (loader_.joinable()) loader_.join();
}

}  // namespace owl::desktop
