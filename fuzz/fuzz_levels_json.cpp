// The levels file (levels.json, with the city): any bytes give a catalog or one message.
#include "DataFileFuzz.h"
#include "JsonMutator.h"
#include "scenes/LevelCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto loaded = owl::LevelCatalog::parse(owl::fuzz::text(data, size), owl::fuzz::kFileName);
    owl::fuzz::checkRefusal(loaded.error);
    if (loaded.error.empty() && loaded.catalog.levels.size() != owl::LevelCatalog::kLevelCount)
        __builtin_trap();
    return 0;
}
