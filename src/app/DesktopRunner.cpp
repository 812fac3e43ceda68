/*
 * Builds the desktop platform, opens it, lets the given play function drive it and then finishes
 * it, with failure to open and caught exceptions both reported on `err` as exit code 1.
 */
#include "app/DesktopRunner.h"

#include <algorithm>
#include <exception>

#include "app/DesktopPlatform.h"

namespace owl {

int runDesktop(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>* script,
               std::ostream& out, std::ostream& err, const PlayOn& play) {
    // A null script counts as one that takes no pictures, so the `--screenshots` schedule stays
    // on.
    const bool scriptNamesPictures =
        script && std::any_of(script->begin(), script->end(),
                              [](const ScriptCommand& c) { return c.name == "screenshot"; });
    DesktopPlatform platform(engine, options, scriptNamesPictures);
    try {
        if (!platform.open(err)) {
            err << "owlroute: " << platform.error() << '\n';
            return 1;
        }
        play(platform);
        platform.finish(out);
    } catch (const std::exception& e) {
        err << "owlroute: the renderer cannot start: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace owl
