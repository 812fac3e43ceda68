/*
 * Lets the first copy claim `instance`, outlive scene loads and set the screen up once; a later
 * copy leaves before touching the application.
 */
#include "shell/ScreenResolution.h"

#include "core/Application.h"
#include "core/Engine.h"
#include "core/SceneObject.h"

namespace owl {

ScreenResolution::~ScreenResolution() {
    // A duplicate is destroyed while the first copy lives on, so only the owner may clear the
    // pointer.
    if (instance == this) instance = nullptr;
}

// The bounds are inclusive: 1024 MB gives 0.5, 1025 gives 0.7 and 2049 gives 1.
double ScreenResolution::scaleForMemory(int systemMemoryMB) noexcept {
    if (systemMemoryMB <= 1024) return 0.5;
    if (systemMemoryMB <= 2048) return 0.7;
    return 1.0;
}

void ScreenResolution::onLoad() {
    if (instance) {
        engine().destroy(object());
        return;
    }
    engine().keepAcrossLoads(object());
    instance = this;

    Application& app = engine().app();
    app.setTargetFrameRate(60);
    const double scale = scaleForMemory(app.systemMemoryMB());
    // Exact comparison works because the value is the returned literal.
    if (scale == 1.0) return;
    // Truncated toward zero in double precision: 720 x 0.7 gives 503, not 504.
    const int width = static_cast<int>(app.screenWidth() * scale);
    const int height = static_cast<int>(app.screenHeight() * scale);
    app.setResolution(width, height, true);
}

}  // namespace owl
