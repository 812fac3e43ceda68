/*
 * Turns the button press into a request to ReplayViewing for the run just played, with a callback
 * that writes the message it is given into the notice text.
 */
#include "driving/WatchAgain.h"

#include "core/SceneObject.h"
#include "shell/ReplayViewing.h"
#include "shell/Widgets.h"

namespace owl {

WatchAgain::~WatchAgain() {
    if (instance == this) instance = nullptr;
}

void WatchAgain::onLoad() {
    instance = this;
}

void WatchAgain::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void WatchAgain::WatchAgainButton() {
    ReplayViewing* viewing = ReplayViewing::of(engine());
    if (!viewing) return;  // a playback's own win menu: the run is already being watched
    // The callback holds its own copy of the reference rather than this, so it does not rely on
    // the component still existing.
    viewing->ask(
        {ReplayViewing::Run::JustPlayed, -1, [notice = noticeText](const std::string& message) {
             if (notice) setText(notice.get(), message);
         }});
}

}  // namespace owl
