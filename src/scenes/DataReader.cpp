#include "scenes/DataReader.h"

#include <cmath>
#include <sstream>

#include "scenes/CityPlan.h"
#include "scenes/InputText.h"

namespace owl {

namespace {

// A static, because `array` returns a reference that has to stay valid after the call when there
// is no real list to point at.
const DataReader::Json& emptyArray() {
    static const DataReader::Json empty = DataReader::Json::array();
    return empty;
}

// "A, B or C".
std::string listed(std::span<const std::string_view> names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

std::string tooLarge() {
    return "is larger than " + std::to_string(limits::kDataFileBytes) + " bytes";
}

}  // namespace

std::string DataReader::join(const std::string& field, const char* key) {
    return field.empty() ? std::string(key) : field + "." + key;
}

// Parses the text again with exceptions on, purely for the message. It is meant for text already
// rejected: text that parses well also reaches the last return.
std::string DataReader::syntaxProblem(std::string_view text) {
    try {
        [[maybe_unused]] const Json parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 1: syntax error ..."
        const std::string what = e.what();
        const auto at = what.find("at line ");
        const auto colon = at == std::string::npos ? at : what.find(": ", at);
        if (colon == std::string::npos) return "is not valid JSON";
        return what.substr(at + 3, colon - at - 3) + ": is not valid JSON (" +
               what.substr(colon + 2) + ")";
    } catch (const Json::exception& e) {
        // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
        const std::string what = e.what();
        const auto at = what.find("] ");
        if (at != std::string::npos) return "is not valid JSON (" + what.substr(at + 2) + ")";
    }
    return "is not valid JSON";
}

DataReader::Json DataReader::parse(std::string_view text) {
    // The size is tested before the parser runs, so oversized text costs no parsing.
    if (text.size() > limits::kDataFileBytes) {
        fail("", tooLarge());
        return Json::object();
    }
    // With exceptions off, bad syntax comes back as a discarded value. The refusals here return an
    // empty object, on which later lookups merely find keys missing, and `fail` ignores those
    // follow-on problems.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        fail("", syntaxProblem(text));
        return Json::object();
    }
    if (!parsed.is_object()) {
        fail("", "must hold a JSON object");
        return Json::object();
    }
    return parsed;
}

std::string DataReader::readText(const std::filesystem::path& path) {
    BoundedText read = readBoundedFile(path, limits::kDataFileBytes);
    if (!read.readError.empty()) fail("", "cannot be read: " + read.readError);
    if (read.tooLarge) fail("", tooLarge());
    // `text` is a member of a local, which a plain return would copy, hence the explicit move.
    return std::move(read.text);
}

void DataReader::fail(const std::string& field, const std::string& problem) {
    // The first problem wins. Later ones are often just consequences of it, such as keys missing
    // from the empty object that `parse` returns after a refusal.
    if (!error_.empty()) return;
    const std::string file = echoedFileName(file_);
    if (field.empty())
        error_ = printableLine(file + ": " + problem);
    else if (wording_.quotesTheField)
        error_ = printableLine(file + ": field \"" + field + "\" " + problem);
    else
        error_ = printableLine(file + ": " + field + ": " + problem);
}

// The returned pointer refers into `object`, so it is good only while that document lives
// unchanged. A non-object is a problem even for an optional key, and it is reported at `field`
// itself, whereas a missing key is reported at the joined path.
const DataReader::Json* DataReader::member(const Json& object, const std::string& field,
                                           const char* key, bool optional) {
    if (!object.is_object()) {
        fail(field, "must be an object");
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        if (!optional) fail(join(field, key), "is missing");
        return nullptr;
    }
    return &*it;
}

// Both bounds are inclusive. The type is tested before the value is fetched, since fetching a
// double from a string or a list would throw.
std::optional<double> DataReader::numberValue(const Json& value, const std::string& field,
                                              double minValue, double maxValue) {
    const bool isNumber = value.is_number() && std::isfinite(value.get<double>());
    const double v = isNumber ? value.get<double>() : 0.0;
    if (isNumber && v >= minValue && v <= maxValue) return v;
    std::ostringstream problem;
    if (wording_.numbersNameTheRange)
        problem << "must be a number from " << minValue << " to " << maxValue;
    else if (!isNumber)
        problem << "must be a number";
    else
        problem << "must be from " << minValue << " to " << maxValue << " (is " << v << ")";
    fail(field, problem.str());
    return std::nullopt;
}

// The fallback covers a missing key only. A value that is present but wrong is a problem and gives
// `minValue`, even when a fallback was passed.
float DataReader::number(const Json& object, const std::string& field, const char* key,
                         float minValue, float maxValue, std::optional<float> fallback) {
    const Json* value = member(object, field, key, fallback.has_value());
    if (!value) return fallback.value_or(minValue);
    return static_cast<float>(
        numberValue(*value, join(field, key), minValue, maxValue).value_or(minValue));
}

double DataReader::real(const Json& object, const std::string& field, const char* key,
                        double minValue, double maxValue) {
    const Json* value = member(object, field, key);
    if (!value) return minValue;
    return numberValue(*value, join(field, key), minValue, maxValue).value_or(minValue);
}

int DataReader::whole(const Json& object, const std::string& field, const char* key, int minValue,
                      int maxValue) {
    const Json* value = member(object, field, key);
    if (!value) return minValue;
    // A number written as 3.0 counts as whole and 3.5 does not.
    const bool integral = value->is_number_integer() ||
                          (value->is_number_float() && std::isfinite(value->get<double>()) &&
                           std::floor(value->get<double>()) == value->get<double>());
    const double v = value->is_number() ? value->get<double>() : 0.0;
    // The range is tested on the double, before the cast to int, because casting something like
    // 1e10 would be undefined behaviour.
    if (!integral || v < minValue || v > maxValue) {
        std::ostringstream problem;
        problem << "must be a whole number from " << minValue << " to " << maxValue;
        // `dump` prints the number in JSON form, where the stream's default six digits would show
        // 12345678 as 1.23457e+07 if it were held as a double.
        if (value->is_number()) problem << " (is " << value->dump() << ")";
        fail(join(field, key), problem.str());
        return minValue;
    }
    return static_cast<int>(v);
}

std::optional<std::string> DataReader::textValue(const Json& value, const std::string& field) {
    if (value.is_string()) return value.get<std::string>();
    fail(field, "must be a string");
    return std::nullopt;
}

std::string DataReader::text(const Json& object, const std::string& field, const char* key,
                             std::optional<std::string> fallback) {
    const Json* value = member(object, field, key, fallback.has_value());
    if (!value) return fallback.value_or("");
    return textValue(*value, join(field, key)).value_or("");
}

std::optional<bool> DataReader::flagValue(const Json& value, const std::string& field) {
    if (value.is_boolean()) return value.get<bool>();
    fail(field, "must be true or false");
    return std::nullopt;
}

bool DataReader::flag(const Json& object, const std::string& field, const char* key,
                      std::optional<bool> fallback) {
    const Json* value = member(object, field, key, fallback.has_value());
    if (!value) return fallback.value_or(false);
    return flagValue(*value, join(field, key)).value_or(false);
}

std::size_t DataReader::choice(const Json& object, const std::string& field, const char* key,
                               std::span<const std::string_view> names) {
    const std::string name = text(object, field, key);
    // After any problem, including an earlier one elsewhere in the file, the name may be just the
    // default, so it is not matched. Index 0 is therefore also a valid-looking answer, and `ok()`
    // tells the two apart.
    if (!ok()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return i;
    fail(join(field, key), "must be " + listed(names) + " (is \"" + echoed(name) + "\")");
    return 0;
}

Vec3 DataReader::vec3Value(const Json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 3) {
        fail(field, "must be a list of 3 numbers");
        return Vec3(0.0f);
    }
    Vec3 result(0.0f);
    for (int i = 0; i < 3; ++i) {
        const Json& component = value[static_cast<std::size_t>(i)];
        // Each component is checked as a double before it is narrowed to float. One bad component
        // discards the whole vector, so no half-read position is returned.
        if (!component.is_number() || !std::isfinite(component.get<double>()) ||
            std::abs(component.get<double>()) > 1e6) {
            fail(field, "must be a list of 3 numbers within +-1000000");
            return Vec3(0.0f);
        }
        result[i] = component.get<float>();
    }
    return result;
}

Vec3 DataReader::vec3(const Json& object, const std::string& field, const char* key,
                      std::optional<Vec3> fallback) {
    const Json* value = member(object, field, key, fallback.has_value());
    if (!value) return fallback.value_or(Vec3(0.0f));
    return vec3Value(*value, join(field, key));
}

// The position is required; a missing yaw means 0. In a list, `field` already carries the index,
// giving paths such as "cars[2].yaw".
Pose DataReader::pose(const Json& value, const std::string& field) {
    return {vec3(value, field, "position"), number(value, field, "yaw", -360.0f, 360.0f, 0.0f)};
}

// A missing list gives an empty result. Bad entries still add a placeholder, so the result has as
// many entries as the accepted list and indexes line up.
std::vector<Pose> DataReader::poses(const Json& object, const std::string& field, const char* key,
                                    std::size_t maxEntries) {
    std::vector<Pose> out;
    const Json& list = array(object, field, key, true, maxEntries);
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(pose(list[i], at(join(field, key), i)));
    return out;
}

std::vector<Vec3> DataReader::points(const Json& object, const std::string& field, const char* key,
                                     bool optional, std::size_t maxEntries) {
    std::vector<Vec3> out;
    const Json& list = array(object, field, key, optional, maxEntries);
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(vec3Value(list[i], at(join(field, key), i)));
    return out;
}

const DataReader::Json& DataReader::array(const Json& object, const std::string& field,
                                          const char* key, bool optional, std::size_t maxEntries) {
    const Json* value = member(object, field, key, optional);
    if (!value) return emptyArray();
    if (!value->is_array()) {
        fail(join(field, key), "must be a list");
        return emptyArray();
    }
    // The cap is applied before callers loop over the entries, and a list over it is replaced by
    // the empty one rather than cut short.
    if (value->size() > maxEntries) {
        fail(join(field, key), "lists " + std::to_string(value->size()) + " entries; at most " +
                                   std::to_string(maxEntries) + " are allowed");
        return emptyArray();
    }
    return *value;
}

void DataReader::place(const Vec3& position, const std::string& field, const Vec3& lo,
                       const Vec3& hi) {
    // After a problem the position may be a zero placeholder, and judging that against the bounds
    // would say nothing about the file.
    if (!ok()) return;
    // Inclusive on all three axes: a point exactly on `lo` or `hi` is accepted.
    const bool inside =
        glm::all(glm::greaterThanEqual(position, lo)) && glm::all(glm::lessThanEqual(position, hi));
    if (inside) return;
    std::ostringstream problem;
    problem << "stands outside the city (x from " << lo.x << " to " << hi.x << ", y from " << lo.y
            << " to " << hi.y << ", z from " << lo.z << " to " << hi.z << ")";
    fail(field, problem.str());
}

const DataReader::Json& DataReader::exactList(const Json& root, const char* key, std::size_t count,
                                              const char* noun) {
    const Json& list = array(root, "", key);
    if (ok() && list.size() != count)
        fail(key, "must list " + std::to_string(count) + " " + noun + " (lists " +
                      std::to_string(list.size()) + ")");
    return list;
}

std::string DataReader::at(const std::string& field, std::size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

}  // namespace owl
