#pragma once
// A mutator for the data-file targets that keeps the file JSON: half the time it changes one
// value of the parsed file (a number to an edge, a flag to a number, a list cut or doubled, a
// field dropped, a value of the wrong type) and writes the file again, so that most inputs get
// past the JSON parser into the loader's own checks; the other half, and for text that is not
// JSON, libFuzzer's byte mutations. Included by each data-file target once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace owl::fuzz {

inline void collectValues(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    out.push_back(&node);
    if (node.is_structured())
        for (auto& child : node) collectValues(child, out);
}

inline void mutateValue(nlohmann::json& v, std::mt19937& rng) {
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    if (pick(6) == 0) {
        // The wrong type, whatever the value was.
        static const nlohmann::json others[] = {
            nullptr, 1, -1, 0.5, true, "", nlohmann::json::array(), nlohmann::json::object()};
        v = others[pick(8)];
        return;
    }
    if (v.is_number()) {
        const double d = v.get<double>();
        const double edges[] = {
            0.0,   -1.0,   1.0,          d * 2,
            d / 2, -d,     1e9,          -1e9,
            1e300, 1e-300, 2147483648.0, static_cast<double>(std::numeric_limits<int>::max())};
        const double chosen = edges[pick(12)];
        // Whole numbers also as integers, where an integer can hold them.
        if (pick(2) == 0 && chosen > -1e18 && chosen < 1e18 &&
            chosen == static_cast<double>(static_cast<long long>(chosen)))
            v = static_cast<long long>(chosen);
        else
            v = chosen;
    } else if (v.is_boolean()) {
        v = pick(2) == 0 ? nlohmann::json(!v.get<bool>()) : nlohmann::json(1);
    } else if (v.is_string()) {
        v = pick(2) == 0 ? std::string() : v.get<std::string>() + v.get<std::string>();
    } else if (v.is_array() && !v.empty()) {
        const auto i = static_cast<std::size_t>(pick(static_cast<int>(v.size())));
        switch (pick(3)) {
            case 0:
                v.erase(i);
                break;
            case 1:
                v.push_back(v[i]);
                break;
            default:
                v = nlohmann::json::array();
        }
    } else if (v.is_object() && !v.empty()) {
        auto it = v.begin();
        std::advance(it, pick(static_cast<int>(v.size())));
        v.erase(it);
    }
}

inline std::size_t mutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                              unsigned seed) {
    std::mt19937 rng(seed);
    if (rng() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    auto parsed = nlohmann::json::parse(reinterpret_cast<const char*>(data),
                                        reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (parsed.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
        // Collected again each time: a change may have dropped values the last list held.
        std::vector<nlohmann::json*> values;
        collectValues(parsed, values);
        mutateValue(*values[rng() % values.size()], rng);
    }
    const std::string text = parsed.dump();
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace owl::fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
    return owl::fuzz::mutateJson(data, size, maxSize, seed);
}
