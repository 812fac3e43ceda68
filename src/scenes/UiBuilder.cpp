/*
 * Walks the layout tree depth first, making one scene object per node and adding the widgets whose
 * fields are set. Objects are recorded by name on the way, so that scenes can look them up
 * afterwards and scroll lists can find their scrollbars. Handler names are turned into callables
 * by the binder while building, not when a control is used.
 */
#include "scenes/UiBuilder.h"

#include <cstdlib>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Icon.h"
#include "ui/Image.h"
#include "ui/RectLayout.h"
#include "ui/ScrollArea.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace owl {

void UiBuilder::build(const std::vector<UiNode>& nodes) {
    for (const UiNode& node : nodes) build(node, engine_.createObject(node.name));
    // Scrollbars may come after the lists they move, so they are linked once all exist.
    for (const auto& [area, barName] : scrollAreas_)
        if (const auto bar = named_.find(barName); bar != named_.end())
            area->addComponent<ScrollArea>(bar->second->getComponent<Scrollbar>());
    // Emptied so that another build call does not add a second ScrollArea to the same lists. The
    // names are kept and stay available for lookup.
    scrollAreas_.clear();
}

void UiBuilder::build(const UiNode& node, SceneObject& object) {
    // A repeated name replaces the earlier entry, so lookups return the object built last.
    named_[node.name] = &object;
    object.setActive(node.active);
    if (node.hasRect) object.addComponent<RectLayout>(node.anchor, node.offset, node.size);
    if (node.image) {
        auto& image = object.addComponent<Image>(*node.image);
        if (node.fill) image.setFillAmount(*node.fill);
    }
    if (node.icon) object.addComponent<Icon>(*node.icon);
    if (node.text) object.addComponent<Text>(*node.text).fontSize = node.fontSize;
    if (node.animator) object.addComponent<Animator>();
    if (node.scrollbar) object.addComponent<Scrollbar>();
    if (node.scrollArea) scrollAreas_.emplace_back(&object, *node.scrollArea);
    if (node.button)
        object.addComponent<Button>(*node.button, binder_(*node.button, node.argument),
                                    node.argument);
    if (node.slider) {
        auto& slider =
            object.addComponent<Slider>((*node.slider)[0], (*node.slider)[1], (*node.slider)[2]);
        if (node.onChange) {
            auto changed = binder_(*node.onChange, std::nullopt);
            // The slider's new value is dropped because bound handlers take no arguments; a
            // handler that needs it must read the slider.
            slider.onValueChanged([changed](float) { changed(); });
        }
    }
    for (const UiNode& child : node.children) build(child, object.addChild(child.name));
}

SceneObject& UiBuilder::operator[](const std::string& name) const {
    const auto it = named_.find(name);
    // The file's check guarantees every name the scene asks for.
    if (it == named_.end()) std::abort();
    return *it->second;
}

SceneObject* UiBuilder::find(const std::string& name) const {
    const auto it = named_.find(name);
    return it == named_.end() ? nullptr : it->second;
}

std::vector<SceneObject*> UiBuilder::list(const std::string& field, int count) const {
    std::vector<SceneObject*> out;
    // Names are the field plus an index from 0, so a count of 3 needs field0 to field2. A missing
    // one aborts; a count of zero gives an empty list.
    for (int i = 0; i < count; ++i) out.push_back(&(*this)[field + std::to_string(i)]);
    return out;
}

}  // namespace owl
