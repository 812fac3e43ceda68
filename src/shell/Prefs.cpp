/*
 * Reads each plain key through the getter of its type and drops the value, working on a const
 * store.
 */
#include "shell/Prefs.h"

#include "core/Engine.h"
#include "shell/PrefKeys.h"
#include "store/PreferenceStore.h"

namespace owl {

void Prefs::onStart() {
    const PreferenceStore& store = PreferenceStore::of(engine());
    for (const PrefKey& key : plainPrefKeys()) {
        // The table holds its defaults as floats, so the int getter needs a cast.
        if (key.type == PrefType::Int)
            (void)store.getInt(key.name, static_cast<int>(key.defaultValue));
        else
            (void)store.getFloat(key.name, key.defaultValue);
    }
}

}  // namespace owl
