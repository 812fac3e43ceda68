#include "scenes/DataReader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace owl {

namespace {

const DataReader::Json& emptyArray() {
    static const DataReader::Json empty = DataReader::Json::array();
    return empty;
}

std::string join(const std::string& field, const char* key) {
    return field.empty() ? std::string(key) : field + "." + key;
}

}  // namespace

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
    } catch (const Json::exception&) {
    }
    return "is not valid JSON";
}

DataReader::Json DataReader::parse(const std::string& text) {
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

std::string DataReader::readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("", std::string("cannot be read: ") + std::strerror(errno));
        return {};
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void DataReader::fail(const std::string& field, const std::string& problem) {
    if (!error_.empty()) return;
    error_ = file_ + ": " + (field.empty() ? "" : field + ": ") + problem;
}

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

float DataReader::number(const Json& object, const std::string& field, const char* key,
                         float minValue, float maxValue, std::optional<float> fallback) {
    const Json* value = member(object, field, key, fallback.has_value());
    if (!value) return fallback.value_or(minValue);
    if (!value->is_number() || !std::isfinite(value->get<double>())) {
        fail(join(field, key), "must be a number");
        return minValue;
    }
    const double v = value->get<double>();
    if (v < minValue || v > maxValue) {
        std::ostringstream problem;
        problem << "must be from " << minValue << " to " << maxValue << " (is " << v << ")";
        fail(join(field, key), problem.str());
        return minValue;
    }
    return static_cast<float>(v);
}

int DataReader::whole(const Json& object, const std::string& field, const char* key, int minValue,
                      int maxValue) {
    const Json* value = member(object, field, key);
    if (!value) return minValue;
    const bool integral = value->is_number_integer() ||
                          (value->is_number_float() && std::isfinite(value->get<double>()) &&
                           std::floor(value->get<double>()) == value->get<double>());
    const double v = value->is_number() ? value->get<double>() : 0.0;
    if (!integral || v < minValue || v > maxValue) {
        std::ostringstream problem;
        problem << "must be a whole number from " << minValue << " to " << maxValue;
        if (value->is_number()) problem << " (is " << value->dump() << ")";
        fail(join(field, key), problem.str());
        return minValue;
    }
    return static_cast<int>(v);
}

std::string DataReader::text(const Json& object, const std::string& field, const char* key) {
    const Json* value = member(object, field, key);
    if (!value) return {};
    if (!value->is_string()) {
        fail(join(field, key), "must be a text");
        return {};
    }
    return value->get<std::string>();
}

Vec3 DataReader::vec3Value(const Json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 3) {
        fail(field, "must be a list of 3 numbers");
        return Vec3(0.0f);
    }
    Vec3 result(0.0f);
    for (int i = 0; i < 3; ++i) {
        const Json& component = value[static_cast<std::size_t>(i)];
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

const DataReader::Json& DataReader::array(const Json& object, const std::string& field,
                                          const char* key, bool optional) {
    const Json* value = member(object, field, key, optional);
    if (!value) return emptyArray();
    if (!value->is_array()) {
        fail(join(field, key), "must be a list");
        return emptyArray();
    }
    return *value;
}

std::string DataReader::at(const std::string& field, std::size_t index) {
    return field + "[" + std::to_string(index) + "]";
}

}  // namespace owl
