#pragma once
// The base of every game and engine component: the hooks the engine calls, and the routines a
// component owns. Components are copied when a template is copied, so each concrete component
// derives from ComponentOf<itself>, which supplies the copy.
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "core/TimedRoutine.h"

namespace owl {

class Engine;
class SceneObject;

// Maps the objects and components of a template tree to their copies.
class CloneMap {
  public:
    void add(const SceneObject* from, SceneObject* to) { objects_[from] = to; }
    void add(const class Component* from, class Component* to) { components_[from] = to; }
    // The copy of `original` when it lies inside the copied tree, else `original` itself.
    [[nodiscard]] SceneObject* map(SceneObject* original) const;
    template <class T>
    [[nodiscard]] T* mapComponent(T* original) const {
        auto it = components_.find(original);
        return it == components_.end() ? original : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

class Component {
  public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    [[nodiscard]] SceneObject& object() const noexcept { return *object_; }
    [[nodiscard]] Engine& engine() const noexcept;
    [[nodiscard]] bool started() const noexcept { return started_; }

    // When the scene loads the component (or its object is first activated, or it is copied).
    virtual void onLoad() {}
    // Once, before its first frame, when first active.
    virtual void onStart() {}
    virtual void onFrame() {}
    // After the frame's routines: cameras follow here.
    virtual void onLateFrame() {}
    // A physics body of this object started touching `other`.
    virtual void onCollision(SceneObject& other) { (void)other; }
    // A collider (`other`'s) entered a trigger of this object, or this object's collider entered
    // `other`'s trigger.
    virtual void onTrigger(SceneObject& other) { (void)other; }
    // Code placed the object (or an ancestor) at a new pose; physics bodies follow at once.
    virtual void onPlaced() {}
    // The object is being destroyed (end of frame, or its scene unloads).
    virtual void onDestroyed() {}

    [[nodiscard]] virtual std::unique_ptr<Component> clone() const = 0;
    // Which of the every-frame hooks this component overrides, so the frame loop visits only
    // those that do something each frame.
    static constexpr unsigned kFrameHook = 1, kLateFrameHook = 2;
    [[nodiscard]] virtual unsigned hooks() const noexcept = 0;
    // After a template copy: point references into the template at the copy instead.
    virtual void remapReferences(const CloneMap& map) { (void)map; }

    // Runs a timed routine on this component; it ends when the component is destroyed.
    void startRoutine(TimedRoutine routine);

  protected:
    Component() = default;
    // A copy belongs to no object until the engine attaches it.
    Component(const Component&) noexcept {}

  private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool loaded_ = false;
    bool started_ = false;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    [[nodiscard]] std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    [[nodiscard]] unsigned hooks() const noexcept override {
        // A hook Derived (or a base between) does not override still names Component's own.
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::onFrame), void (Component::*)()>)
            mask |= Component::kFrameHook;
        if constexpr (!std::is_same_v<decltype(&Derived::onLateFrame), void (Component::*)()>)
            mask |= Component::kLateFrameHook;
        return mask;
    }

  protected:
    using Base::Base;
};

}  // namespace owl
