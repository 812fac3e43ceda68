#include "scenes/InputText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace owl {

namespace {

// The length of the UTF-8 sequence starting at `at`, or 0 when it is not valid UTF-8 (an
// overlong form, a surrogate, past U+10FFFF or cut short).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

std::string hexEscape(unsigned char byte) {
    char out[5];
    std::snprintf(out, sizeof out, "\\x%02X", byte);
    return out;
}

}  // namespace

BoundedText readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
    BoundedText result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.readError = std::strerror(errno);
        return result;
    }
    // One byte past the bound tells a file of exactly the bound from a larger one.
    std::vector<char> chunk(64 * 1024);
    while (in && result.text.size() <= maxBytes) {
        const std::size_t want = std::min(chunk.size(), maxBytes + 1 - result.text.size());
        in.read(chunk.data(), static_cast<std::streamsize>(want));
        result.text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        result = {};
        result.readError = std::strerror(errno);
    } else if (result.text.size() > maxBytes) {
        result = {};
        result.tooLarge = true;
    }
    return result;
}

std::string printableLine(std::string_view text, std::size_t maxBytes) {
    static constexpr std::string_view kCut = "...";
    std::string out;
    // Where each character or escape ends, so a cut never splits one.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size() && out.size() <= maxBytes;) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte >= 0x80 ? utf8Length(text, at) : 0;
        // U+0080..U+009F are controls too: a terminal may take one for an escape.
        const bool c1Control =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[at++];
        } else if (length > 0 && !c1Control) {
            out += text.substr(at, length);
            at += length;
        } else {
            for (const std::size_t stop = at + std::max<std::size_t>(length, 1); at < stop; ++at)
                out += hexEscape(static_cast<unsigned char>(text[at]));
        }
        ends.push_back(out.size());
    }
    if (out.size() <= maxBytes) return out;
    std::size_t keep = 0;
    for (const std::size_t end : ends)
        if (end + kCut.size() <= maxBytes) keep = end;
    out.resize(keep);
    return out += kCut;
}

std::string echoed(std::string_view text) {
    return printableLine(text, limits::kEchoedBytes);
}

std::string echoedFileName(std::string_view name) {
    const std::string whole = printableLine(name, std::string_view::npos);
    if (whole.size() <= limits::kEchoedFileNameBytes) return whole;
    // The end names the file: keep the last bytes, from a whole character on.
    std::size_t from = name.size() - std::min(name.size(), limits::kEchoedFileNameBytes - 3);
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    return "..." + printableLine(name.substr(from), limits::kEchoedFileNameBytes - 3);
}

}  // namespace owl
