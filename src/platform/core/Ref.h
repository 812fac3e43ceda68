#pragma once
// A reference from a component to a scene object or a component. It reads as the target while
// the target lives and as null once it is freed; a template copy points references into the
// copied tree at the copy and leaves the others alone. It reads like the raw pointer it stands
// for: `if (ref) ref->...`, `*ref`, `ref == pointer`, and converts to T*.
#include <cstddef>
#include <vector>

#include "core/RefBase.h"

namespace owl {

class SceneObject;

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) noexcept {}      // NOLINT(google-explicit-constructor): reads as a pointer
    Ref(T* target) : RefBase(target) {}  // NOLINT(google-explicit-constructor)
    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    [[nodiscard]] T* get() const noexcept { return static_cast<T*>(live()); }
    operator T*() const noexcept { return get(); }  // NOLINT(google-explicit-constructor)
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, T* b) noexcept { return a.get() == b; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }
};

using ObjectRef = Ref<SceneObject>;

// References to each of `targets`, in order (scene builders filling a list field).
template <class T>
[[nodiscard]] std::vector<Ref<T>> refsTo(const std::vector<T*>& targets) {
    return {targets.begin(), targets.end()};
}

}  // namespace owl
