#pragma once
// Where the screenshots go that no `--screenshots DIR` places (F12, a script's named ones): the
// player's pictures folder ($XDG_PICTURES_DIR, or the one ~/.config/user-dirs.dirs names), in
// an "owlroute" folder of its own; without one, the profile's "screenshots" folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace owl {

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::filesystem::path defaultScreenshotFolder(const std::filesystem::path& profileDir);
// The same, reading the environment through `lookup`.
std::filesystem::path defaultScreenshotFolder(const std::filesystem::path& profileDir,
                                              const EnvironmentLookup& lookup);

}  // namespace owl
