// The preference store opened on a store file: the seeds are stores the game wrote, so the
// mutations reach SQLite's pages and the store's schema and value checks rather than stopping at
// the file header (fuzz/seeds/fuzz_pref_store: a fresh install, some progress, everything
// unlocked, each left by `owlroute --headless --max-seconds 0.2 --profile DIR --pref ...`).
// Reading it for the preference dump changes nothing in the file; opening it
// reads it or moves it aside; and the run always gets a store that takes writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/SqlitePrefBackend.h"

namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where there is a memory file system: every write of the store is synced.
    static const auto dir =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("owl-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / owl::SqlitePrefBackend::kFileName;
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary);
        out << input;
    }
    const auto stored = owl::SqlitePrefBackend::readStored(dir);
    if (contents(file) != input) __builtin_trap();
    auto opened = owl::SqlitePrefBackend::open(dir);
    const auto entries = opened.backend->entries();
    // A store that opened without a word holds what the read-only dump saw.
    if (opened.message.empty() && stored.error.empty() && entries != stored.entries)
        __builtin_trap();
    (void)opened.backend->read("UnlockLevel");
    opened.backend->write("UnlockLevel", 3);
    if (opened.backend->read("UnlockLevel") != owl::PrefValue(3)) __builtin_trap();
    return 0;
}
