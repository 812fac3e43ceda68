#pragma once
// Where every UI element is on the window this frame: each active object with a RectLayout,
// placed in its parent's rect and scaled from the 1920 x 1080 reference, with the slide and fade
// of the panels whose animator plays the game's slide-in or slide-out state. The renderer draws
// these rects and the input devices hit-test them, so what the player sees is what the player can
// press.
#include <vector>

#include "core/Math.h"
#include "ui/PanelSlide.h"

namespace owl {

class Engine;
class SceneObject;

struct UiRect {
    Vec2 min{0.0f}, max{0.0f};  // window pixels, from the bottom left
    [[nodiscard]] bool contains(Vec2 p) const noexcept {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    [[nodiscard]] Vec2 size() const noexcept { return max - min; }
    [[nodiscard]] Vec2 center() const noexcept { return (min + max) * 0.5f; }
    [[nodiscard]] UiRect intersect(const UiRect& o) const noexcept {
        return {glm::max(min, o.min), glm::min(max, o.max)};
    }
};

struct UiElement {
    SceneObject* object;
    UiRect rect;
    float alpha;   // the panel fades multiplied down the tree
    bool sliding;  // inside a panel that is moving or has slid away: not pressable
    UiRect clip;   // the part of the window it is drawn and pressed in (a scroll area's rect)
    // A scroll area: how far (pixels) its content travels over the scrollbar's range, and along
    // which axis. A scrollbar: the share of its length its handle takes.
    float scrollRange = 0.0f;
    bool horizontal = false;
    float handleFraction = 0.2f;
    // An image drawn over what lies beneath (a panel, a backdrop, an overlay, not a part of a
    // button): a press on it reaches nothing under it, even where it shows nothing else.
    bool covers = false;
    // Laid out and pressed as ever, but not drawn: the touch controls while the keys or a pad
    // drive (a press on one shows them again), their hints while touch does.
    bool hidden = false;

    [[nodiscard]] bool hit(Vec2 p) const noexcept { return rect.contains(p) && clip.contains(p); }
};

class UiLayout {
  public:
    static constexpr float kReferenceWidth = 1920.0f, kReferenceHeight = 1080.0f;
    static constexpr double kSlideSeconds = 0.35;

    // Reference pixels to window pixels: the whole reference screen fits the window.
    [[nodiscard]] static float scaleFor(int width, int height) noexcept;
    // Every active UI element in draw order (parents before children, scene order); panels
    // slide by the animator states in `slide`.
    [[nodiscard]] static std::vector<UiElement> layout(const Engine& engine, int width, int height,
                                                       const PanelSlide& slide);

    // A scroll area's value after its content was dragged by `moved` pixels from where it was at
    // `startValue`: the content follows the pointer.
    [[nodiscard]] static float scrollValueAfterDrag(const UiElement& area, float startValue,
                                                    Vec2 moved) noexcept;
    // A scrollbar: the value that puts the handle's centre under the pointer, and the handle's
    // rect at a value. A bar wider than tall runs left (0) to right; a tall one bottom (0) to top.
    [[nodiscard]] static float scrollbarValueAt(const UiElement& bar, Vec2 at) noexcept;
    [[nodiscard]] static UiRect scrollbarHandle(const UiElement& bar, float value) noexcept;
    // The element a press at `at` lands on: the topmost one under it that the player can see
    // and that takes presses (a button, a slider, a scrollbar, the steering wheel) or covers
    // what lies beneath; null when the press lands on nothing.
    [[nodiscard]] static const UiElement* pressedAt(const std::vector<UiElement>& elements,
                                                    Vec2 at);
    // Whether a press at the middle of `object`'s element lands on it (or on a part of it):
    // it is laid out, not sliding and nothing covers it there.
    [[nodiscard]] static bool pressableAtCentre(const std::vector<UiElement>& elements,
                                                const SceneObject& object);
};

}  // namespace owl
