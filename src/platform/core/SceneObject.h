#pragma once
// A scene object: name, tag, active flag, parent and ordered children, a transform and its
// components. Objects live in the current scene, among the objects kept across scene loads, or
// in the template store.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Referable.h"

namespace owl {

class Engine;

class SceneObject : public Referable {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // The path from the root, names joined by '/': how the trace names an object.
    [[nodiscard]] std::string path() const;

    [[nodiscard]] bool activeSelf() const noexcept { return active_; }
    [[nodiscard]] bool activeInHierarchy() const noexcept { return registered_ && activeInTree_; }
    void setActive(bool active);
    [[nodiscard]] bool isTemplate() const noexcept { return template_; }
    [[nodiscard]] bool destroying() const noexcept { return destroying_; }

    [[nodiscard]] SceneObject* parent() const noexcept { return parent_; }
    [[nodiscard]] SceneObject& root() noexcept;
    [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
    // Child by index; null past the end.
    [[nodiscard]] SceneObject* child(std::size_t index) const noexcept;
    // A direct child by name; null if there is none.
    [[nodiscard]] SceneObject* childNamed(std::string_view name) const noexcept;
    SceneObject& addChild(std::string name);

    // Transform, relative to the parent.
    [[nodiscard]] const Vec3& localPosition() const noexcept { return localPosition_; }
    [[nodiscard]] const Quat& localRotation() const noexcept { return localRotation_; }
    [[nodiscard]] const Vec3& localScale() const noexcept { return localScale_; }
    void setLocalPosition(const Vec3& p) noexcept {
        localPosition_ = p;
        ++poseVersion_;
    }
    void setLocalRotation(const Quat& r) noexcept {
        localRotation_ = r;
        ++poseVersion_;
    }
    void setLocalScale(const Vec3& s) noexcept { localScale_ = s; }
    // World transform.
    [[nodiscard]] Vec3 position() const noexcept;
    [[nodiscard]] Quat rotation() const noexcept;
    // Both at once, in one walk up the parents: the same values as asking for each.
    void worldPose(Vec3& position, Quat& rotation) const noexcept;
    [[nodiscard]] Vec3 forward() const noexcept { return rotation() * Vec3(0, 0, 1); }
    // Changes whenever this object's or an ancestor's pose changes: a cheap test for "moved?".
    // It is this object's own count of pose changes plus its parent's world pose version.
    [[nodiscard]] std::uint64_t worldPoseVersion() const noexcept;
    [[nodiscard]] std::uint64_t localPoseVersion() const noexcept { return poseVersion_; }
    // Continuous motion from code (walking, spinning): not a placement, so not traced.
    void setWorldPose(const Vec3& position, const Quat& rotation) noexcept;
    void rotateLocalEuler(float x, float y, float z) noexcept;
    void lookAt(const Vec3& point) noexcept;
    // Places the object from code (respawn, parking, teleport): traced, bodies follow at once.
    void place(const Vec3& position, const Quat& rotation);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        attach(std::move(owned));
        return component;
    }
    template <class T>
    [[nodiscard]] T* getComponent() const noexcept {
        for (const auto& c : components_)
            if constexpr (std::is_final_v<T>) {
                if (c->template is<T>()) return static_cast<T*>(c.get());
            } else if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        return nullptr;
    }
    // The first T on this object or below it, depth first.
    template <class T>
    [[nodiscard]] T* getComponentInChildren() const noexcept {
        if (T* own = getComponent<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->getComponentInChildren<T>()) return found;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
        return components_;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& children() const noexcept {
        return children_;
    }

    [[nodiscard]] Engine& engine() const noexcept { return *engine_; }

  private:
    friend class Engine;
    friend class TemplateStore;
    SceneObject(Engine* engine, std::string name, bool isTemplate);
    void attach(std::unique_ptr<Component> component);
    void notifyPlaced();
    // Recomputes the cached active-in-hierarchy flag of this object and its children.
    void refreshActiveInTree() noexcept;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool template_;
    bool destroying_ = false;
    bool kept_ = false;
    bool registered_ = false;
    bool activeInTree_ = true;  // this object and every ancestor active (cached)
    std::uint64_t poseVersion_ =
        0;  // part of the live scene (or kept), not a template or a copy under way
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kIdentityRotation;
    Vec3 localScale_{1.0f};
};

}  // namespace owl
