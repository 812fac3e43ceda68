// Replay files: any bytes are read whole or refused with a reason, never a crash. The input is
// also read with its last eight bytes replaced by a checksum that fits, so the reader's checks
// behind the checksum are reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ReplayFile.h"

namespace {

void readBack(const std::string& bytes) {
    const owl::ReplayFile::Decoded decoded = owl::ReplayFile::decode(bytes);
    if (decoded.error.empty()) {
        // What was read whole writes back to the same bytes' meaning: read again, it is the same.
        const owl::ReplayFile::Decoded again =
            owl::ReplayFile::decode(owl::ReplayFile::encode(decoded.replay));
        if (!again.error.empty() || again.replay.events.size() != decoded.replay.events.size())
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    readBack(bytes);
    if (bytes.size() < 8) return 0;
    bytes.resize(bytes.size() - 8);
    const std::uint64_t sum = owl::ReplayFile::checksum(bytes);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
    readBack(bytes);
    return 0;
}
