/*
 * Picks the screenshot folder by trying sources in order: the XDG_PICTURES_DIR variable, then the
 * entry of that name in user-dirs.dirs, then the profile folder. The environment is reached
 * through a lookup function, and the one-argument overload passes one built on getenv. The
 * functions only work out a path; they create no folder.
 */
#include "app/ScreenshotFolder.h"

#include <cstdlib>
#include <fstream>

namespace owl {

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" from the user-dirs file, with $HOME filled in.
std::optional<std::string> picturesFromUserDirs(const std::filesystem::path& file,
                                                const std::string& home) {
    // A missing file needs no check of its own: getline fails at once and the result is nullopt.
    std::ifstream in(file);
    constexpr std::string_view kPrefix = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kPrefix) || !line.ends_with('"')) continue;
        std::string value = line.substr(kPrefix.size(), line.size() - kPrefix.size() - 1);
        // With home /home/player, "$HOME/Pictures" becomes /home/player/Pictures; 5 is the length
        // of "$HOME".
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        if (!value.starts_with('/')) return std::nullopt;  // the file's own rule
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path defaultScreenshotFolder(const std::filesystem::path& profileDir,
                                              const EnvironmentLookup& lookup) {
    // An empty variable counts as unset, so the next source gets its turn.
    auto nonEmpty = [&lookup](const std::string& name) {
        auto value = lookup(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    const std::string home = nonEmpty("HOME").value_or("");
    std::optional<std::string> pictures = nonEmpty("XDG_PICTURES_DIR");
    if (!pictures) {
        const auto config = nonEmpty("XDG_CONFIG_HOME");
        if (config || !home.empty())
            pictures = picturesFromUserDirs((config ? std::filesystem::path(*config)
                                                    : std::filesystem::path(home) / ".config") /
                                                "user-dirs.dirs",
                                            home);
    }
    // A pictures folder set to the home folder itself means the player turned it off.
    auto folder = [](const std::string& text) {
        // Normalizing keeps a trailing slash, which would make /home/player/ differ from
        // /home/player, so a path without a file name is cut to its parent.
        auto path = std::filesystem::path(text).lexically_normal();
        return path.has_filename() ? path : path.parent_path();
    };
    if (pictures && folder(*pictures) != folder(home))
        return std::filesystem::path(*pictures) / "owlroute";
    return profileDir / "screenshots";
}

std::filesystem::path defaultScreenshotFolder(const std::filesystem::path& profileDir) {
    return defaultScreenshotFolder(profileDir, [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace owl
