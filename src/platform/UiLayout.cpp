/*
 * Walks the scene tree from each root and turns it into a flat list of on-screen rectangles with
 * an opacity and a sliding flag. A Frame carries the parent rectangle and the accumulated menu
 * animation down the recursion, while the Walker holds what stays constant for the pass and
 * appends to the caller's vector. Parents are emitted before their children, and siblings in child
 * order.
 */
#include "platform/UiLayout.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/RectLayout.h"

namespace owl {

namespace {

struct Frame {
    UiRect parent;
    float slide;  // vertical offset in pixels the enclosing panels add
    float alpha;
    bool sliding;
};

struct Walker {
    double now;
    float scale;
    float height;
    std::vector<UiElement>& out;

    // Frame is passed by value, so what one object changes reaches its descendants but not its
    // siblings. An inactive or dying object drops its whole subtree.
    void visit(SceneObject& object, Frame frame) {
        if (!object.activeSelf() || object.destroying()) return;
        if (const Animator* animator = object.getComponent<Animator>()) {
            const bool on = animator->state() == "Menu On";
            const bool off = animator->state() == "Menu Off";
            if (on || off) {
                const float t = std::clamp(
                    static_cast<float>((now - animator->stateStartedAt()) / UiLayout::kSlideSeconds),
                    0.0f, 1.0f);
                // Cubic ease-out: at t = 0.5 eased is 0.875, so an opening menu has away = 0.125;
                // with a height of 800 it sits 100 pixels off and has alpha 0.875.
                const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
                const float away = on ? 1.0f - eased : eased;  // 0 in place, 1 slid off
                frame.slide -= away * height;
                frame.alpha *= 1.0f - away;
                // A closing menu counts as sliding even after t reaches 1; an opening one stops
                // then.
                frame.sliding = frame.sliding || off || t < 1.0f;
            }
        }
        // An object without a RectLayout emits nothing and hands its parent's rectangle on to its
        // children.
        if (const RectLayout* layout = object.getComponent<RectLayout>()) {
            const Vec2 parentSize = frame.parent.size();
            const Vec2 center = frame.parent.min + layout->anchor * parentSize +
                                layout->offset * scale + Vec2(0.0f, frame.slide);
            const Vec2 half = layout->size * scale * 0.5f;
            UiRect rect{center - half, center + half};
            out.push_back({&object, rect, frame.alpha, frame.sliding});
            // Children are placed in this rect, so the slide is already inside it.
            frame.parent = {rect.min - Vec2(0.0f, frame.slide), rect.max - Vec2(0.0f, frame.slide)};
        }
        for (const auto& child : object.children()) visit(*child, frame);
    }
};

}  // namespace

// The smaller ratio wins so that the reference area fits both ways: ratios 0.5 and 0.75 give 0.5.
float UiLayout::scaleFor(int width, int height) noexcept {
    return std::min(static_cast<float>(width) / kReferenceWidth,
                    static_cast<float>(height) / kReferenceHeight);
}

std::vector<UiElement> UiLayout::layout(const Engine& engine, int width, int height) {
    std::vector<UiElement> elements;
    Walker walker{const_cast<Engine&>(engine).time().realTime(), scaleFor(width, height),
                  static_cast<float>(height), elements};
    const Frame screen{{Vec2(0.0f), Vec2(static_cast<float>(width), static_cast<float>(height))},
                       0.0f, 1.0f, false};
    for (const auto& root : engine.roots()) walker.visit(*root, screen);
    return elements;
}

}  // namespace owl
