/*
 * Builds the save warning as a watcher object with a hidden strip below it, and hands the strip to
 * the watcher's component.
 */
#include "scenes/SaveNoticeObject.h"

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "shell/SaveNotice.h"
#include "ui/Image.h"
#include "ui/RectLayout.h"
#include "ui/Text.h"

namespace owl {

void addSaveNoticeObject(Engine& engine, Vec2 anchor, Vec2 offset) {
    SceneObject& watcher = engine.createObject("SaveNotice");
    SceneObject& strip = watcher.addChild("saveNotice");
    // Only the child is switched off; the watcher stays active so that it can still react.
    strip.setActive(false);
    strip.addComponent<RectLayout>(anchor, offset, Vec2(640, 46));
    strip.addComponent<Image>(Color{0.45f, 0.08f, 0.06f, 0.85f});
    strip.addComponent<Text>(SaveNotice::kText).fontSize = 28.0f;
    watcher.addComponent<SaveNotice>(&strip);
}

}  // namespace owl
