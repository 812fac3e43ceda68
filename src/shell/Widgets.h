#pragma once
// The small widget steps the menus and the level run share: showing and hiding panels
// (activate + "Menu On"; "Menu Off" leaves it active), the black overlay's alpha, a text, a
// button's interactable flag, an image's fill and a slider's value. Each does nothing for a
// missing object or component, as the game's operations do when their scene data is absent.
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"

namespace owl {

void setActive(SceneObject* object, bool active);
// Plays an animation state on the object's animator.
void playState(SceneObject* object, const char* state);
void showPanel(SceneObject* panel);
void hidePanel(SceneObject* panel);

// The overlay image's alpha; 1 when there is no image.
[[nodiscard]] float overlayAlpha(SceneObject* overlay);
// Black with this alpha, whatever colour the image had.
void setOverlayAlpha(SceneObject* overlay, float alpha);

void setText(SceneObject* object, std::string text);
void setInteractable(SceneObject* object, bool interactable);
void setFill(SceneObject* object, float fill);
void setSliderValue(SceneObject* slider, float value);

// The list's entry at that index, or null past either end.
[[nodiscard]] SceneObject* entryAt(const std::vector<ObjectRef>& list, int index);

}  // namespace owl
