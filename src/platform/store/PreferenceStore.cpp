#include "store/PreferenceStore.h"

#include "core/Engine.h"
#include "core/Trace.h"

namespace owl {

PreferenceStore& PreferenceStore::of(const Engine& engine) noexcept {
    return *engine.findService<PreferenceStore>();
}

PreferenceStore::PreferenceStore(std::unique_ptr<PrefBackend> backend, Trace& trace)
    : backend_(backend ? std::move(backend) : std::make_unique<MemoryPrefBackend>()),
      trace_(trace) {}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const auto value = backend_->read(key);
    if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
    return defaultValue;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    backend_->write(key, value);
    trace_.line("pref").str("key", key).num("value", value);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const auto value = backend_->read(key);
    if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
    return defaultValue;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    backend_->write(key, value);
    trace_.line("pref").str("key", key).num("value", value);
}

}  // namespace owl
