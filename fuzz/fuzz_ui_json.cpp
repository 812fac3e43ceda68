// The menus' layout file (ui.json): any bytes give a layout or one message.
#include "DataFileFuzz.h"
#include "JsonMutator.h"
#include "scenes/UiLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto loaded = owl::UiLayoutFile::parse(owl::fuzz::text(data, size), owl::fuzz::kFileName);
    owl::fuzz::checkRefusal(loaded.error);
    return 0;
}
