/*
 * Keeps values in an ordered map, where a write replaces value and kind together and is accepted
 * unconditionally.
 */
#include "store/PrefBackend.h"

namespace owl {

std::optional<PrefValue> MemoryPrefBackend::read(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefBackend::write(std::string_view key, const PrefValue& value) {
    values_.insert_or_assign(std::string(key), value);
    return true;
}

}  // namespace owl
