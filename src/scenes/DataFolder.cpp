/*
 * Picks the folder the game reads its data from by testing candidates in order for a marker file,
 * and gives a one-line error when none fits. `locate` works from its arguments and the file
 * system; `current` feeds it this process's environment, executable path and build-time folders
 * and keeps the answer. `file` builds paths on that kept answer.
 */
#include "scenes/DataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace owl {

namespace {

bool holdsData(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / DataFolder::kMarkerFile, ec);
}

// Whether `path` lies inside `folder` (both as the file system resolves them).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec);
    const auto f = std::filesystem::weakly_canonical(folder, ec);
    if (ec || f.empty()) return false;
    // Compares whole path components, so /a/build2 does not count as inside /a/build, which a
    // plain text prefix test would accept.
    auto [fEnd, pIt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fEnd == f.end();
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

}  // namespace

DataFolder::Found DataFolder::locate(const std::optional<std::string>& overrideFolder,
                                     const std::filesystem::path& executable,
                                     const std::filesystem::path& buildTree,
                                     const std::filesystem::path& sourceAssets) {
    if (overrideFolder && !overrideFolder->empty()) {
        const std::filesystem::path folder(*overrideFolder);
        // A named folder without the marker ends the lookup with an error instead of falling
        // through to the other places.
        if (holdsData(folder)) return {folder, {}};
        return {{},
                std::string(kEnvironmentVariable) + " is " + *overrideFolder +
                    ", which holds no game data (" + kMarkerFile + ")"};
    }
    // bin/owlroute -> share/owlroute: the executable's path is a resolved one, so its folder's
    // parent is the prefix.
    const auto installed = executable.parent_path().parent_path() / "share" / "owlroute";
    // An empty executable path would turn `installed` into the relative share/owlroute, found or
    // not depending on the working directory.
    if (!executable.empty() && holdsData(installed)) return {installed, {}};
    if (!executable.empty() && isInside(executable, buildTree) && holdsData(sourceAssets))
        return {sourceAssets, {}};
    return {{},
            "cannot find the game's data: " + installed.string() + " holds none; set " +
                kEnvironmentVariable + " to the folder with " + kMarkerFile};
}

const DataFolder::Found& DataFolder::current() {
    // Initialised on the first call, so later changes to the environment have no effect.
    static const Found found = [] {
        const char* value = std::getenv(kEnvironmentVariable);
        return locate(value ? std::optional<std::string>(value) : std::nullopt, runningExecutable(),
                      OWL_BUILD_DIR, OWL_ASSETS_DIR);
    }();
    return found;
}

std::filesystem::path DataFolder::file(const std::string& name) {
    return current().folder / name;
}

}  // namespace owl
