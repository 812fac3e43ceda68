#pragma once
// Reads the fields of a data file and remembers the first problem, naming the file and the
// field ("assets/levels.json: levels[3].hitsAllowed: must be a whole number >= 1"). Every read
// after a problem returns a default, so a loader reads straight through and checks `ok()` once.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace owl {

class DataReader {
  public:
    using Json = nlohmann::json;

    explicit DataReader(std::string fileName) : file_(std::move(fileName)) {}

    // Parses the text; a syntax error is the reader's first problem.
    Json parse(const std::string& text);
    // Reads a whole file's text; an unreadable file is the first problem.
    std::string readText(const std::string& path);

    // Where and why `text` is not JSON: "line 3, column 1: is not valid JSON (...)".
    static std::string syntaxProblem(std::string_view text);

    [[nodiscard]] bool ok() const noexcept { return error_.empty(); }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    void fail(const std::string& field, const std::string& problem);

    // The member `key` of `object` (at `field`), which must be there (or may not be, when
    // `optional`): null when it is missing.
    const Json* member(const Json& object, const std::string& field, const char* key,
                       bool optional = false);
    float number(const Json& object, const std::string& field, const char* key, float minValue,
                 float maxValue, std::optional<float> fallback = std::nullopt);
    int whole(const Json& object, const std::string& field, const char* key, int minValue,
              int maxValue);
    std::string text(const Json& object, const std::string& field, const char* key);
    Vec3 vec3(const Json& object, const std::string& field, const char* key,
              std::optional<Vec3> fallback = std::nullopt);
    // An array member; empty (and a problem unless `optional`) when missing.
    const Json& array(const Json& object, const std::string& field, const char* key,
                      bool optional = false);
    // "levels[3]" from "levels" and 3.
    static std::string at(const std::string& field, std::size_t index);

    // A value that is itself a list of 3 numbers (a route point).
    Vec3 vec3Value(const Json& value, const std::string& field);

  private:
    std::string file_;
    std::string error_;
};

}  // namespace owl
