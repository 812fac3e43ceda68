// The preference store opened on a file of random bytes: it is moved aside or read, and the
// run always gets a store that takes writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "store/SqlitePrefBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto dir =
        std::filesystem::temp_directory_path() / ("owl-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream file(dir / owl::SqlitePrefBackend::kFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto opened = owl::SqlitePrefBackend::open(dir);
    (void)opened.backend->entries();
    (void)opened.backend->read("UnlockLevel");
    opened.backend->write("UnlockLevel", 3);
    if (opened.backend->read("UnlockLevel") != owl::PrefValue(3)) __builtin_trap();
    return 0;
}
