#pragma once
// Outside input read and echoed safely: a file read up to a bound (so /dev/zero or a huge file
// costs no more than the bound), and error lines that can be printed to a terminal as they are.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "scenes/DataLimits.h"

namespace owl {

struct BoundedText {
    std::string text;
    std::string readError;  // why the file cannot be read; empty when it was
    bool tooLarge = false;  // it holds more than the bound (and `text` is empty)
};

// The file's bytes, read up to `maxBytes`; a larger file, or one that never ends, is a problem.
BoundedText readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

// `text` as one printable line: control bytes, C1 controls and bytes that are not UTF-8 become
// \xNN (valid UTF-8 stays as it is), and a line longer than `maxBytes` is cut, ending in "...".
std::string printableLine(std::string_view text, std::size_t maxBytes = limits::kErrorLineBytes);

// A word or a name of the input inside an error line: printable and cut short.
std::string echoed(std::string_view text);

// A file name inside an error line: printable, and only its end when it is long.
std::string echoedFileName(std::string_view name);

}  // namespace owl
