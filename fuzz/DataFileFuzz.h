#pragma once
// What every data-file target checks: the loader either accepts the text or refuses it with one
// line that starts with the file's name; anything else stops the fuzzer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace owl::fuzz {

inline constexpr const char* kFileName = "fuzzed.json";

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void checkRefusal(const std::string& error) {
    if (error.empty()) return;
    const std::string prefix = std::string(kFileName) + ": ";
    if (error.compare(0, prefix.size(), prefix) != 0) __builtin_trap();
    if (error.size() == prefix.size()) __builtin_trap();
    if (error.find('\n') != std::string::npos) __builtin_trap();
}

}  // namespace owl::fuzz
