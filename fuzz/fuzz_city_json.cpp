// The city file (city.json): any bytes give a city plan or one message.
#include "DataFileFuzz.h"
#include "JsonMutator.h"
#include "scenes/CityPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto loaded = owl::CityPlan::parse(owl::fuzz::text(data, size), owl::fuzz::kFileName);
    owl::fuzz::checkRefusal(loaded.error);
    return 0;
}
