/*
 * Converts the player's settings to and from JSON text and moves that text to and from disk.
 * Reading goes from load() to parse(), which starts from default settings and overwrites an entry
 * only once its value has passed its check, noting the others in badEntries. Writing goes from
 * save() through serialize() to a temporary file that then replaces the real one. Entries with
 * unknown names travel through otherEntries as JSON text, so a load followed by a save keeps them.
 */
#include "app/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

namespace owl {

namespace {

using nlohmann::json;

constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kWindowSize = "windowSize";
constexpr const char* kVsync = "vsync";
constexpr const char* kCamera = "camera";
constexpr const char* kShowFrameRate = "showFrameRate";
constexpr const char* kKeys = "keys";
constexpr int kSmallestWidth = 320, kSmallestHeight = 180, kLargestSide = 16384;

// A new entry must be added to this list too; otherwise parse() would also store it among the
// unknown ones.
bool known(const std::string& name) {
    for (const char* k : {kFullscreen, kWindowSize, kVsync, kCamera, kShowFrameRate, kKeys})
        if (name == k) return true;
    return false;
}

// Takes "1280x720" and gives {1280, 720}; a value of another type, form or range gives nullopt.
std::optional<std::pair<int, int>> windowSize(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The second %c is there to catch trailing text: "1280x720" fills three fields, while
    // "1280x720p" fills four and is refused. The separator is checked apart, since %c would take
    // any character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x')
        return std::nullopt;
    if (w < kSmallestWidth || h < kSmallestHeight || w > kLargestSide || h > kLargestSide)
        return std::nullopt;
    return std::pair{w, h};
}

// The keys of one action, or nothing when any of them is not a key's name.
std::optional<std::vector<std::string>> actionKeys(const json& value) {
    // A single string and an array are both accepted, and an empty array gives an action with no
    // keys. One bad name refuses the whole list, so an action is never left half bound.
    std::vector<std::string> keys;
    if (value.is_string()) {
        keys.push_back(value.get<std::string>());
    } else if (value.is_array() && value.size() <= kKeysPerAction) {
        for (const json& key : value) {
            if (!key.is_string()) return std::nullopt;
            keys.push_back(key.get<std::string>());
        }
    } else {
        return std::nullopt;
    }
    for (const std::string& key : keys)
        if (!KeyBindings::isKeyName(key)) return std::nullopt;
    return keys;
}

// Each action is judged alone: a bad one keeps its default keys and is reported, and the rest are
// still read.
void readKeys(const json& value, SettingsFile::Read& read) {
    if (!value.is_object()) {
        read.badEntries.push_back("keys: expects an object of actions");
        return;
    }
    for (const auto& [name, keys] : value.items()) {
        const std::optional<BoundAction> action = KeyBindings::actionNamed(name);
        if (!action) continue;  // an action of another game: not ours to drive with
        if (auto parsed = actionKeys(keys))
            read.settings.keys.of(*action) = std::move(*parsed);
        else
            read.badEntries.push_back("keys." + name + ": expects at most two key names");
    }
}

// A missing entry is no error: `out` keeps the default it came with.
void readFlag(const json& file, const char* name, bool& out, SettingsFile::Read& read) {
    if (!file.contains(name)) return;
    if (file[name].is_boolean())
        out = file[name].get<bool>();
    else
        read.badEntries.push_back(std::string(name) + ": expects true or false");
}

// Reads errno, so it must be called before another library call can change it.
std::string systemError() {
    return std::strerror(errno);
}

}  // namespace

std::filesystem::path SettingsFile::defaultPath() {
    // A variable that is set but empty is passed over like an unset one; with neither usable, the
    // path is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "owlroute" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "owlroute" / "settings.json";
    return std::filesystem::path(".owlroute") / "settings.json";
}

SettingsFile::Read SettingsFile::parse(std::string_view text) {
    Read read;
    // The false turns exceptions off: broken text comes back as a discarded value, which is tested
    // next.
    const json file = json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        read.damaged = file.is_discarded() ? "not JSON" : "not a JSON object";
        return read;
    }
    PlayerSettings& s = read.settings;
    readFlag(file, kFullscreen, s.fullscreen, read);
    readFlag(file, kVsync, s.vsync, read);
    readFlag(file, kShowFrameRate, s.showFrameRate, read);
    if (file.contains(kWindowSize)) {
        if (auto size = windowSize(file[kWindowSize]))
            std::tie(s.windowWidth, s.windowHeight) = *size;
        else
            read.badEntries.push_back("windowSize: expects \"WIDTHxHEIGHT\" from 320x180");
    }
    if (file.contains(kCamera)) {
        const json& camera = file[kCamera];
        if (camera == "chase")
            s.camera = CameraView::Chase;
        else if (camera == "cockpit")
            s.camera = CameraView::Cockpit;
        else
            read.badEntries.push_back("camera: expects \"chase\" or \"cockpit\"");
    }
    if (file.contains(kKeys)) readKeys(file[kKeys], read);
    // Stored as JSON text, so nested objects and arrays survive too; serialize() parses them back.
    for (const auto& [name, value] : file.items())
        if (!known(name)) s.otherEntries.emplace_back(name, value.dump());
    return read;
}

// Writes each known entry even when it holds its default, and ends the text with a newline.
std::string SettingsFile::serialize(const PlayerSettings& s) {
    json file = json::object();
    // Kept first, so the game's own entries win should a name ever be reused.
    for (const auto& [name, text] : s.otherEntries) {
        // Text that does not parse is dropped, so it cannot spoil the rest of the file.
        const json value = json::parse(text, nullptr, false);
        if (!value.is_discarded()) file[name] = value;
    }
    file[kFullscreen] = s.fullscreen;
    file[kWindowSize] = std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
    file[kVsync] = s.vsync;
    file[kCamera] = s.camera == CameraView::Cockpit ? "cockpit" : "chase";
    file[kShowFrameRate] = s.showFrameRate;
    json keys = json::object();
    // Relies on the BoundAction values running from 0 to kBoundActionCount - 1 and on keys being
    // indexed by them.
    for (std::size_t i = 0; i < kBoundActionCount; ++i)
        keys[std::string(KeyBindings::actionName(static_cast<BoundAction>(i)))] = s.keys.keys[i];
    file[kKeys] = keys;
    return file.dump(2) + "\n";
}

SettingsFile::Read SettingsFile::load(const std::filesystem::path& file) {
    std::error_code ec;
    // Only a clear "not there" counts as missing. If the check itself fails, say for lack of
    // permission, the code goes on to open the file and reports that failure.
    if (!std::filesystem::exists(file, ec) && !ec) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Read read;
        read.damaged = "cannot be opened";
        return read;
    }
    // One byte more than allowed is asked for: a file of exactly 65536 bytes passes, and a larger
    // one shows itself by filling the extra byte, without being read whole.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags but not bad, so it passes here;
    // gcount then tells its true length.
    if (in.bad()) {
        Read read;
        read.damaged = "cannot be read";
        return read;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        Read read;
        read.damaged = "larger than 64 KiB";
        return read;
    }
    return parse(text);
}

bool SettingsFile::save(const std::filesystem::path& file, const PlayerSettings& settings,
                        std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // It lies in the same folder as the target, because a rename replaces a file in one step only
    // within one file system.
    const std::filesystem::path temporary = file.string() + ".tmp";
    const std::string text = serialize(settings);
    // O_TRUNC clears what an interrupted save may have left under this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + systemError();
        return false;
    }
    std::size_t written = 0;
    // write() may take only part of the data, so the loop continues from where it stopped; a call
    // interrupted by a signal is repeated.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    const bool synced = written == text.size() && ::fsync(fd) == 0;
    // Kept now, because close() may overwrite errno.
    const std::string why = synced ? "" : systemError();
    ::close(fd);
    if (!synced || std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + (synced ? systemError() : why);
        // The message is built first, since removing the temporary file could change errno; the
        // old settings file stays as it was.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename itself is durable once the folder is synced.
    if (const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace owl
