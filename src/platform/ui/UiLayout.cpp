/*
 * Computes the window rects of UI elements and answers pointer questions from them. layout() sends
 * a Walker down the object trees that hold a RectLayout; each visit gets a Frame with the parent's
 * rect, slide, fade and clip, and appends to one flat vector in draw order. scroll() shifts a
 * scroll area's content once it has been visited, and a last pass sizes the scrollbar handles.
 * pressedAt() reads that vector backwards, so its order decides what is on top.
 */
#include "ui/UiLayout.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "physics/DrivingInput.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/DrivingControls.h"
#include "ui/Image.h"
#include "ui/RectLayout.h"
#include "ui/ScrollArea.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/SteeringWheel.h"

namespace owl {

namespace {

// What a visit hands down to its subtree. It is passed by value, so a change made below never
// reaches a sibling or the parent.
struct Frame {
    UiRect parent;
    float slide;  // vertical offset in pixels the enclosing panels add
    float alpha;
    bool sliding;
    UiRect clip;
    bool inButton = false;  // a part of a button (its lock, its glow) is pressed as the button
    bool hidden = false;    // laid out, but not drawn
};

// Moves a scroll area's content (the elements after `area`) by its scrollbar's value. The
// content keeps the margin its layout gives it at the start at the far end too.
void scroll(std::vector<UiElement>& out, std::size_t area, const Scrollbar* bar) {
    // Takes everything after the area as its content, so this must run right after the area's
    // children are visited and before a sibling is appended.
    if (out.size() <= area + 1) return;
    const UiRect view = out[area].rect;
    UiRect content = out[area + 1].rect;
    for (std::size_t i = area + 1; i < out.size(); ++i) {
        content.min = glm::min(content.min, out[i].rect.min);
        content.max = glm::max(content.max, out[i].rect.max);
    }
    // A view from 0 to 500 with content from 20 to 900 has a margin of 20, so rangeX is 900 + 20 -
    // 500 = 420.
    const float marginX = std::max(0.0f, content.min.x - view.min.x);
    const float marginY = std::max(0.0f, view.max.y - content.max.y);
    const float rangeX = std::max(0.0f, content.max.x + marginX - view.max.x);
    const float rangeY = std::max(0.0f, view.min.y - (content.min.y - marginY));
    const bool horizontal = rangeX >= rangeY;
    const float range = horizontal ? rangeX : rangeY;
    const float length = horizontal ? view.size().x : view.size().y;
    out[area].scrollRange = range;
    out[area].horizontal = horizontal;
    // The visible share of the whole: a length of 500 with a range of 500 gives a handle of half
    // the bar.
    out[area].handleFraction = range > 0 ? length / (length + range) : 1.0f;
    const float value = bar ? std::clamp(bar->value(), 0.0f, 1.0f) : 0.0f;
    // Value 1 leaves a vertical list where its layout put it and 0 lifts it by the full range; a
    // horizontal list moves left as the value grows.
    const Vec2 shift = horizontal ? Vec2(-value * range, 0.0f) : Vec2(0.0f, (1.0f - value) * range);
    for (std::size_t i = area + 1; i < out.size(); ++i) {
        out[i].rect.min += shift;
        out[i].rect.max += shift;
    }
}

// Holds what stays the same for the whole walk, while Frame carries what changes from level to
// level.
struct Walker {
    const PanelSlide& slide;
    double now;
    float scale;
    float height;
    bool touchControlsDrawn;
    std::vector<UiElement>& out;

    void visit(SceneObject& object, Frame frame) {
        // Returning here leaves out the whole subtree, not just this object.
        if (!object.activeSelf() || object.destroying()) return;
        if (const Animator* animator = object.getComponent<Animator>()) {
            const bool on = animator->state() == slide.in;
            const bool off = animator->state() == slide.out;
            if (on || off) {
                const float t = std::clamp(static_cast<float>((now - animator->stateStartedAt()) /
                                                              UiLayout::kSlideSeconds),
                                           0.0f, 1.0f);
                // Cubic ease-out: at t = 0.5 this is 1 - 0.125 = 0.875, so a panel coming in is
                // still 0.125 of the window height below its place.
                const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
                const float away = on ? 1.0f - eased : eased;  // 0 in place, 1 slid off
                frame.slide -= away * height;
                frame.alpha *= 1.0f - away;
                // A panel in the slide-out state stays marked even after it has gone; one coming
                // in is marked only until t reaches 1.
                frame.sliding = frame.sliding || off || t < 1.0f;
            }
        }
        if (const RectLayout* layout = object.getComponent<RectLayout>()) {
            const Vec2 parentSize = frame.parent.size();
            // The slide is added at every level, so the rect handed to the children has it taken
            // out again; otherwise a child would move by it twice.
            const Vec2 center = frame.parent.min + layout->anchor * parentSize +
                                layout->offset * scale + Vec2(0.0f, frame.slide);
            Vec2 half = layout->size * scale * 0.5f;
            if (layout->stretchWidth) half.x = parentSize.x * 0.5f;
            if (layout->stretchHeight) half.y = parentSize.y * 0.5f;
            UiRect rect{center - half, center + half};
            out.push_back({&object, rect, frame.alpha, frame.sliding, frame.clip});
            out.back().hidden = frame.hidden;
            const bool button = object.getComponent<Button>() != nullptr;
            const Image* image = object.getComponent<Image>();
            // A fully transparent image does not count as a cover.
            out.back().covers = !frame.inButton && !button && image && image->color().a > 0.0f;
            frame.inButton = frame.inButton || button;
            // Children are placed in this rect, so the slide is already inside it.
            frame.parent = {rect.min - Vec2(0.0f, frame.slide), rect.max - Vec2(0.0f, frame.slide)};
            if (const auto* area = object.getComponent<ScrollArea>()) {
                // An index rather than a reference, because visiting the children can reallocate
                // the vector.
                const std::size_t at = out.size() - 1;
                // Narrowed after the area's own element was stored, so only its content is cut to
                // the rect. Nested areas intersect their clips.
                frame.clip = frame.clip.intersect(rect);
                for (const auto& child : object.children()) visit(*child, frame);
                scroll(out, at, area->scrollbar);
                return;
            }
        }
        if (const auto* controls = object.getComponent<DrivingControls>()) {
            // The wheel and pedals, or the hints of the keys and pad in their place.
            for (const auto& child : object.children()) {
                // A fresh copy for each child keeps one child's hidden flag from reaching the
                // next.
                Frame part = frame;
                const bool hint = child.get() == controls->keyHints.get();
                part.hidden = frame.hidden || (hint ? touchControlsDrawn : !touchControlsDrawn);
                visit(*child, part);
            }
            return;
        }
        for (const auto& child : object.children()) visit(*child, frame);
    }
};

}  // namespace

float UiLayout::scaleFor(int width, int height) noexcept {
    // The smaller ratio wins so that neither axis overflows: 960 x 1080 gives min(0.5, 1) = 0.5.
    return std::min(static_cast<float>(width) / kReferenceWidth,
                    static_cast<float>(height) / kReferenceHeight);
}

std::vector<UiElement> UiLayout::layout(const Engine& engine, int width, int height,
                                        const PanelSlide& slide) {
    std::vector<UiElement> elements;
    // Without this service the touch controls count as drawn.
    const auto* driving = engine.findService<DrivingInputService>();
    Walker walker{slide,
                  const_cast<Engine&>(engine).time().realTime(),
                  scaleFor(width, height),
                  static_cast<float>(height),
                  !driving || driving->touchControlsDrawn,
                  elements};
    const UiRect window{Vec2(0.0f), Vec2(static_cast<float>(width), static_cast<float>(height))};
    const Frame screen{window, 0.0f, 1.0f, false, window, false, false};
    // Only the roots that hold a laid-out rect: the city's thousands of objects hold none, and
    // testing each of their components' types every frame cost more than the layout itself.
    std::vector<const SceneObject*> uiRoots;
    engine.forEach<RectLayout>([&](RectLayout& layout) {
        const SceneObject* root = &layout.object();
        while (root->parent()) root = root->parent();
        if (std::find(uiRoots.begin(), uiRoots.end(), root) == uiRoots.end())
            uiRoots.push_back(root);
    });
    // uiRoots serves only as a filter; walking engine.roots() keeps the scene's order, whatever
    // order forEach() visits the layouts in.
    for (const auto& root : engine.roots())
        if (std::find(uiRoots.begin(), uiRoots.end(), root) != uiRoots.end())
            walker.visit(*root, screen);
    // A scrollbar's handle shows how much of its list is in view.
    for (const UiElement& area : elements) {
        const auto* scrollArea = area.object->getComponent<ScrollArea>();
        if (!scrollArea || !scrollArea->scrollbar) continue;
        // Done after the whole walk because a bar may stand before or after its area in the
        // vector.
        for (UiElement& bar : elements)
            if (bar.object == &scrollArea->scrollbar->object())
                bar.handleFraction = std::clamp(area.handleFraction, 0.05f, 1.0f);
    }
    return elements;
}

float UiLayout::scrollValueAfterDrag(const UiElement& area, float startValue, Vec2 moved) noexcept {
    // Content that fits has no range, and dividing by it below would fail.
    if (area.scrollRange <= 0.0f) return startValue;
    // Pulling the content right shows what is left of it (towards 0); pulling it up shows what
    // is below (towards 0 as well, value 1 being the top).
    const float along = area.horizontal ? moved.x : moved.y;
    // With a range of 400, dragging 100 pixels right from 0.5 gives 0.5 - 0.25 = 0.25.
    return std::clamp(startValue - along / area.scrollRange, 0.0f, 1.0f);
}

float UiLayout::scrollbarValueAt(const UiElement& bar, Vec2 at) noexcept {
    const Vec2 size = bar.rect.size();
    const bool wide = size.x >= size.y;
    const float length = wide ? size.x : size.y;
    const float handle = length * bar.handleFraction;
    const float travel = length - handle;
    // A handle that fills the bar has nowhere to go, so the value is 0.
    if (travel <= 0.0f) return 0.0f;
    const float from = wide ? at.x - bar.rect.min.x : at.y - bar.rect.min.y;
    // On a bar 200 long with a handle of 50, the travel is 150; a pointer 100 along gives (100 -
    // 25) / 150 = 0.5.
    return std::clamp((from - handle * 0.5f) / travel, 0.0f, 1.0f);
}

UiRect UiLayout::scrollbarHandle(const UiElement& bar, float value) noexcept {
    const Vec2 size = bar.rect.size();
    const bool wide = size.x >= size.y;
    const float length = wide ? size.x : size.y;
    const float handle = length * bar.handleFraction;
    // The inverse of scrollbarValueAt(): value 0.5 on that bar starts the handle at 75, which
    // centres it on 100.
    const float start = std::clamp(value, 0.0f, 1.0f) * (length - handle);
    if (wide)
        return {{bar.rect.min.x + start, bar.rect.min.y},
                {bar.rect.min.x + start + handle, bar.rect.max.y}};
    return {{bar.rect.min.x, bar.rect.min.y + start},
            {bar.rect.max.x, bar.rect.min.y + start + handle}};
}

// The result points into the given vector, so it is valid only while that vector lives and is not
// resized.
const UiElement* UiLayout::pressedAt(const std::vector<UiElement>& elements, Vec2 at) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // An almost faded element neither takes a press nor blocks one.
        if (it->alpha < 0.05f || !it->hit(at)) continue;
        const SceneObject& object = *it->object;
        if (it->covers || object.getComponent<Button>() || object.getComponent<Slider>() ||
            object.getComponent<Scrollbar>() || object.getComponent<SteeringWheel>())
            return &*it;
    }
    return nullptr;
}

bool UiLayout::pressableAtCentre(const std::vector<UiElement>& elements,
                                 const SceneObject& object) {
    for (const UiElement& e : elements) {
        if (e.object != &object) continue;
        if (e.sliding) return false;
        // A centre scrolled out of its clip fails the hit test, so such an element is not
        // pressable.
        const UiElement* hit = pressedAt(elements, e.rect.center());
        // Climbs from the element that was hit, so a press landing on a descendant counts for the
        // object too.
        for (const SceneObject* at = hit ? hit->object : nullptr; at; at = at->parent())
            if (at == &object) return true;
        return false;
    }
    return false;
}

}  // namespace owl
