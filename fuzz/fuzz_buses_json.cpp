// The buses file (buses.json): any bytes give three buses or one message.
#include "DataFileFuzz.h"
#include "JsonMutator.h"
#include "scenes/BusCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto loaded = owl::BusCatalog::parse(owl::fuzz::text(data, size), owl::fuzz::kFileName);
    owl::fuzz::checkRefusal(loaded.error);
    if (loaded.error.empty() && loaded.catalog.buses.size() != owl::BusCatalog::kBusCount)
        __builtin_trap();
    return 0;
}
