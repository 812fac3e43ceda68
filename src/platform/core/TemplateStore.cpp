/*
 * Owns parentless objects marked as templates, a mark addChild passes on to children. Lookup runs
 * in creation order, so the earliest of equal names wins.
 */
#include "core/TemplateStore.h"

#include "core/SceneObject.h"

namespace owl {

TemplateStore::~TemplateStore() = default;

SceneObject& TemplateStore::create(std::string name) {
    roots_.push_back(
        std::unique_ptr<SceneObject>(new SceneObject(&engine_, std::move(name), true)));
    return *roots_.back();
}

SceneObject* TemplateStore::find(std::string_view name) const noexcept {
    for (const auto& root : roots_)
        if (root->name() == name) return root.get();
    return nullptr;
}

}  // namespace owl
