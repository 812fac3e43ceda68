#pragma once
// Small steps the driving components share: showing and hiding panels (activate + "Menu On";
// "Menu Off" leaves it active) and the black overlay's alpha. Each does nothing for a missing
// object, as the game's operations do when their scene data is absent.
#include "core/SceneObject.h"
#include "ui/Animator.h"
#include "ui/Image.h"

namespace owl {

inline void setActive(SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

inline void playState(SceneObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->getComponent<Animator>()) animator->play(state);
}

inline void showPanel(SceneObject* panel) {
    setActive(panel, true);
    playState(panel, "Menu On");
}

inline float overlayAlpha(SceneObject* overlay) {
    const Image* image = overlay ? overlay->getComponent<Image>() : nullptr;
    return image ? image->color().a : 1.0f;
}

// Black with this alpha, whatever colour the image had.
inline void setOverlayAlpha(SceneObject* overlay, float alpha) {
    if (!overlay) return;
    if (auto* image = overlay->getComponent<Image>()) image->setColor({0, 0, 0, alpha});
}

}  // namespace owl
