#pragma once
// The base of every game and engine component: the hooks the engine calls, and the routines a
// component owns. Components are copied when a template is copied, so each concrete component
// derives from ComponentOf<itself>, which supplies the copy; fields that point at objects or
// components are references (Ref), which the engine points into the copy.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/Ref.h"
#include "core/Referable.h"
#include "core/TimedRoutine.h"

namespace owl {

class Engine;
class SceneObject;

class Component : public Referable {
  public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    [[nodiscard]] SceneObject& object() const noexcept { return *object_; }
    [[nodiscard]] Engine& engine() const noexcept;
    [[nodiscard]] bool started() const noexcept { return started_; }
    // Its place in the scene's order, the order the every-frame steps run in: larger for one
    // that joined the scene later (0 before it joins).
    [[nodiscard]] std::uint64_t sceneOrder() const noexcept { return sceneOrder_; }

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
    // those that do something each frame. kPictureOnly: its every-frame steps only pose or
    // colour what is drawn (a wheel's spin, a limb's swing), so a run without a window skips
    // them. A component says so with `static constexpr bool kFeedsPictureOnly = true;`.
    static constexpr unsigned kFrameHook = 1, kLateFrameHook = 2, kPictureOnly = 4;
    [[nodiscard]] virtual unsigned hooks() const noexcept = 0;
    // A key of its own concrete class: `is<T>()` of a final T compares keys, not class trees.
    [[nodiscard]] virtual const void* kindKey() const noexcept = 0;
    template <class T>
    [[nodiscard]] bool is() const noexcept {
        if constexpr (std::is_final_v<T>)
            return kindKey() == T::kindKeyOf();
        else
            return dynamic_cast<const T*>(this) != nullptr;
    }

    // Runs a timed routine on this component; it ends when the component is destroyed.
    void startRoutine(TimedRoutine routine);

  protected:
    Component() = default;
    // A copy belongs to no object until the engine attaches it.
    Component(const Component& other) noexcept : Referable(other) {}

  private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    std::uint64_t sceneOrder_ = 0;
    bool loaded_ = false;
    bool started_ = false;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    [[nodiscard]] std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    [[nodiscard]] static const void* kindKeyOf() noexcept {
        static const char key = 0;
        return &key;
    }
    [[nodiscard]] const void* kindKey() const noexcept override { return kindKeyOf(); }
    // Whether `c` is a Derived (or derives from it).
    [[nodiscard]] static bool holds(const Component* c) noexcept { return c->is<Derived>(); }
    [[nodiscard]] unsigned hooks() const noexcept override {
        // A hook Derived (or a base between) does not override still names Component's own.
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::onFrame), void (Component::*)()>)
            mask |= Component::kFrameHook;
        if constexpr (!std::is_same_v<decltype(&Derived::onLateFrame), void (Component::*)()>)
            mask |= Component::kLateFrameHook;
        if constexpr (requires { Derived::kFeedsPictureOnly; })
            if (Derived::kFeedsPictureOnly) mask |= Component::kPictureOnly;
        return mask;
    }

  protected:
    using Base::Base;
};

}  // namespace owl
