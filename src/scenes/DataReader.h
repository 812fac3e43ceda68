#pragma once
// Reads the fields of a data file and remembers the first problem, naming the file and the
// field ("assets/levels.json: levels[3].hitsAllowed: must be a whole number >= 1"). Every read
// after a problem returns a default, so a loader reads straight through and checks `ok()` once.
// All five data files (levels, city, buses, ui and ads) are read through it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "scenes/DataLimits.h"

namespace owl {

struct Pose;

// How a file words its problems; each file keeps the wording its players already know.
struct DataFileWording {
    // `field "Ad_Ids.nimboId" is missing` in place of `Ad_Ids.nimboId: is missing`.
    bool quotesTheField = false;
    // "must be a number from 0 to 1" for any bad number, in place of "must be a number"
    // for a wrong type and "must be from 0 to 1 (is 7)" for one out of range.
    bool numbersNameTheRange = false;
};

class DataReader {
  public:
    using Json = nlohmann::json;
    using Wording = DataFileWording;

    explicit DataReader(std::string fileName, Wording wording = {})
        : file_(std::move(fileName)), wording_(wording) {}

    // Reads the file at `path` and hands its text to `parse(text, fileName)`; an unreadable file
    // is refused as "PATH: cannot be read: WHY" in whatever `parse` returns.
    template <class Parse>
    static auto load(const std::filesystem::path& path, Parse parse) {
        DataReader in(path.string());
        const std::string text = in.readText(path);
        using Loaded = decltype(parse(text, path.string()));
        if (in.ok()) return parse(text, path.string());
        Loaded refused{};
        refused.error = in.error();
        return refused;
    }

    // A loader's last guard: whatever `read` throws (a case no check foresaw) becomes the one
    // refusal line "FILE: cannot be read (WHY)", never an exception past the loader.
    template <class Loaded, class Read>
    static Loaded guarded(const std::string& fileName, Read read) {
        try {
            return read();
        } catch (const std::exception& e) {
            DataReader in(fileName);
            in.fail("", std::string("cannot be read (") + e.what() + ")");
            Loaded refused{};
            refused.error = in.error();
            return refused;
        }
    }

    // Parses the text; a text larger than a data file may be, a syntax error, or a document that
    // is not an object is the first problem.
    Json parse(std::string_view text);
    // Reads a whole file's text, up to the size a data file may have; an unreadable or larger
    // file is the first problem.
    std::string readText(const std::filesystem::path& path);

    // Where and why `text` is not JSON: "line 3, column 1: is not valid JSON (...)".
    static std::string syntaxProblem(std::string_view text);

    [[nodiscard]] bool ok() const noexcept { return error_.empty(); }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    // Keeps the first problem as one printable line of bounded length.
    void fail(const std::string& field, const std::string& problem);

    // The member `key` of `object` (at `field`), which must be there (or may not be, when
    // `optional`): null when it is missing.
    const Json* member(const Json& object, const std::string& field, const char* key,
                       bool optional = false);
    float number(const Json& object, const std::string& field, const char* key, float minValue,
                 float maxValue, std::optional<float> fallback = std::nullopt);
    // A number kept at full precision (the ad timings and rates).
    double real(const Json& object, const std::string& field, const char* key, double minValue,
                double maxValue);
    int whole(const Json& object, const std::string& field, const char* key, int minValue,
              int maxValue);
    // A member with a fallback may be left out.
    std::string text(const Json& object, const std::string& field, const char* key,
                     std::optional<std::string> fallback = std::nullopt);
    bool flag(const Json& object, const std::string& field, const char* key,
              std::optional<bool> fallback = std::nullopt);
    Vec3 vec3(const Json& object, const std::string& field, const char* key,
              std::optional<Vec3> fallback = std::nullopt);
    // A place: "position" and an optional "yaw" in degrees.
    Pose pose(const Json& value, const std::string& field);
    // Optional lists of places and of points, of at most `maxEntries` each.
    std::vector<Pose> poses(const Json& object, const std::string& field, const char* key,
                            std::size_t maxEntries = limits::kListEntries);
    std::vector<Vec3> points(const Json& object, const std::string& field, const char* key,
                             bool optional = true, std::size_t maxEntries = limits::kListEntries);
    // A text member that must be one of `names`: its index (0 after a problem).
    std::size_t choice(const Json& object, const std::string& field, const char* key,
                       std::span<const std::string_view> names);
    // An array member; empty (and a problem unless `optional`) when missing, and empty and a
    // problem when it holds more than `maxEntries`.
    const Json& array(const Json& object, const std::string& field, const char* key,
                      bool optional = false, std::size_t maxEntries = limits::kListEntries);
    // A position that must stand within `lo`..`hi` (the city's ground), at `field`.
    void place(const Vec3& position, const std::string& field, const Vec3& lo, const Vec3& hi);
    // A list at the top of the file that holds exactly `count` entries, each a `noun`.
    const Json& exactList(const Json& root, const char* key, std::size_t count, const char* noun);
    // "levels[3]" from "levels" and 3.
    static std::string at(const std::string& field, std::size_t index);
    // "grid.blocksX" from "grid" and "blocksX"; the key alone at the top of the file.
    static std::string join(const std::string& field, const char* key);

    // The same checks on a value already in hand, at `field`.
    std::optional<double> numberValue(const Json& value, const std::string& field, double minValue,
                                      double maxValue);
    std::optional<std::string> textValue(const Json& value, const std::string& field);
    std::optional<bool> flagValue(const Json& value, const std::string& field);
    // A value that is itself a list of 3 numbers (a route point).
    Vec3 vec3Value(const Json& value, const std::string& field);

  private:
    std::string file_;
    Wording wording_;
    std::string error_;
};

}  // namespace owl
