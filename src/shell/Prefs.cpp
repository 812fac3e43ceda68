#include "shell/Prefs.h"

#include "platform/Engine.h"
#include "shell/PrefKeys.h"

namespace owl {

void Prefs::onStart() {
    const PreferenceStore& store = engine().prefs();
    for (const PrefKey& key : plainPrefKeys()) {
        if (key.type == PrefType::Int)
            (void)store.getInt(key.name, static_cast<int>(key.defaultValue));
        else
            (void)store.getFloat(key.name, key.defaultValue);
    }
}

}  // namespace owl
