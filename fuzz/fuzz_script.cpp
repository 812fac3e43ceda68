// Scenario scripts: any bytes give commands or one error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        owl::parseScenarioScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty() && !parsed.commands.empty()) __builtin_trap();
    return 0;
}
