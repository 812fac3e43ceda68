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
    traceWrite(key, value);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const auto value = backend_->read(key);
    if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
    return defaultValue;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    backend_->write(key, value);
    traceWrite(key, value);
}

void PreferenceStore::traceWrite(std::string_view key, const PrefValue& value) {
    if (groupDepth_ > 0) {
        untraced_.emplace_back(std::string(key), value);
        return;
    }
    if (std::holds_alternative<int>(value))
        trace_.line("pref").str("key", key).num("value", std::get<int>(value));
    else
        trace_.line("pref").str("key", key).num("value", std::get<float>(value));
}

PreferenceStore::Group::Group(PreferenceStore& store) : store_(store) {
    if (store_.groupDepth_++ == 0) store_.backend_->beginGroup();
}

PreferenceStore::Group::~Group() {
    if (--store_.groupDepth_ > 0) return;
    store_.backend_->endGroup();
    std::vector<std::pair<std::string, PrefValue>> written;
    written.swap(store_.untraced_);
    for (const auto& [key, value] : written) store_.traceWrite(key, value);
}

}  // namespace owl
