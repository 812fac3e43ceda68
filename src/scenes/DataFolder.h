#pragma once
// Where the game's data files (levels, city, buses, menus, ads, the icon) are found: the folder
// named by OWLROUTE_DATA_DIR; else `../share/owlroute` beside the executable, as installed;
// else, for a game run from its own build tree, the source tree's `assets/`.
#include <filesystem>
#include <optional>
#include <string>

namespace owl {

class DataFolder {
  public:
    struct Found {
        std::filesystem::path folder;  // empty when there is none
        std::string error;             // why not, in one line
    };

    // The folder for this process, looked up once.
    static const Found& current();
    // The lookup itself. `overrideFolder` is OWLROUTE_DATA_DIR's value; `buildTree` and
    // `sourceAssets` are where the game was built and the assets it was built from.
    static Found locate(const std::optional<std::string>& overrideFolder,
                        const std::filesystem::path& executable,
                        const std::filesystem::path& buildTree,
                        const std::filesystem::path& sourceAssets);
    // `current().folder / name`; a bare name when there is no folder (the caller has refused
    // the run by then).
    static std::filesystem::path file(const std::string& name);

    // The file that tells a data folder from any other.
    static constexpr const char* kMarkerFile = "levels.json";
    static constexpr const char* kEnvironmentVariable = "OWLROUTE_DATA_DIR";
};

}  // namespace owl
