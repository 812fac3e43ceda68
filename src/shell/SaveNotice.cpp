/*
 * Polls the store and switches the notice only when its state differs.
 */
#include "shell/SaveNotice.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "store/PreferenceStore.h"

namespace owl {

void SaveNotice::onFrame() {
    if (!notice_) return;
    const bool unsaved = !PreferenceStore::of(engine()).saving();
    // `activeSelf` ignores hidden parents, which would otherwise look like a difference.
    if (notice_->activeSelf() != unsaved) notice_->setActive(unsaved);
}

}  // namespace owl
