/*
 * Checks that a level has a best run before asking ReplayViewing to play it, and puts either its
 * own notice or the viewer's message on the panel.
 */
#include "menu/BestRunPlayer.h"

#include "core/SceneObject.h"
#include "menu/UISoundController.h"
#include "shell/ReplayViewing.h"
#include "shell/Widgets.h"

namespace owl {

BestRunPlayer::~BestRunPlayer() {
    if (instance == this) instance = nullptr;
}

void BestRunPlayer::onLoad() {
    instance = this;
}

void BestRunPlayer::onDestroyed() {
    // Cleared only while it still points here, so an instance that loaded later keeps its place.
    if (instance == this) instance = nullptr;
}

void BestRunPlayer::WatchBestRunButton(int level) {
    UISoundController::playClick();
    ReplayViewing* viewing = ReplayViewing::of(engine());
    if (!viewing) return;  // a playback's own menu
    if (!viewing->hasBestRun(level)) {
        if (noticeText) setText(noticeText.get(), "NO BEST RUN OF THIS LEVEL IS KEPT");
        return;
    }
    // noticeText is copied into the callback, which therefore never reaches back to this
    // component.
    viewing->ask(
        {ReplayViewing::Run::LevelBest, level, [notice = noticeText](const std::string& message) {
             if (notice) setText(notice.get(), message);
         }});
}

}  // namespace owl
