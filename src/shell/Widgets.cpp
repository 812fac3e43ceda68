/*
 * Small helpers that act on a scene object through one of its components. Those that change
 * something do nothing when the object or the component is missing, so menu code can pass optional
 * objects without checking them.
 */
#include "shell/Widgets.h"

#include <utility>

#include "shell/AnimatorStates.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace owl {

void setActive(SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

void playState(SceneObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->getComponent<Animator>()) animator->play(state);
}

// The object is made active first, so that the state is played on an active panel.
void showPanel(SceneObject* panel) {
    setActive(panel, true);
    playState(panel, animState::kMenuOn);
}

// Only plays the off state; the panel's active flag is left as it was, so a caller that needs it
// inactive has to clear it.
void hidePanel(SceneObject* panel) {
    playState(panel, animState::kMenuOff);
}

// Without an overlay or an image the answer is 1, fully opaque, and a fade started from it counts
// down from there.
float overlayAlpha(SceneObject* overlay) {
    const Image* image = overlay ? overlay->getComponent<Image>() : nullptr;
    return image ? image->color().a : 1.0f;
}

// Sets the whole colour, so any tint the image had becomes black.
void setOverlayAlpha(SceneObject* overlay, float alpha) {
    if (!overlay) return;
    if (auto* image = overlay->getComponent<Image>()) image->setColor({0, 0, 0, alpha});
}

// The text is taken by value so that it can be moved into the component.
void setText(SceneObject* object, std::string text) {
    if (!object) return;
    if (auto* t = object->getComponent<Text>()) t->setText(std::move(text));
}

void setInteractable(SceneObject* object, bool interactable) {
    if (!object) return;
    if (auto* button = object->getComponent<Button>()) button->setInteractable(interactable);
}

void setFill(SceneObject* object, float fill) {
    if (!object) return;
    if (auto* image = object->getComponent<Image>()) image->setFillAmount(fill);
}

void setSliderValue(SceneObject* slider, float value) {
    if (!slider) return;
    if (auto* s = slider->getComponent<Slider>()) s->setValue(value);
}

// An index outside the list gives null, as does any index into an empty one, and the setters above
// accept that null.
SceneObject* entryAt(const std::vector<ObjectRef>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace owl
