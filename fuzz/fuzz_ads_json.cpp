// The ad settings file (ads.json): any bytes give the settings or one message.
#include "DataFileFuzz.h"
#include "JsonMutator.h"
#include "scenes/AdsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto loaded = owl::AdsConfig::parse(owl::fuzz::text(data, size), owl::fuzz::kFileName);
    owl::fuzz::checkRefusal(loaded.error);
    return 0;
}
