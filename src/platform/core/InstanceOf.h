#pragma once
// The one live component of a kind that the game reaches from anywhere, `Kind::instance`: a
// component derives from InstanceOf<itself> and sets `instance = this` when it takes the part.
// The value is held by each engine, so two engines in one process never see each other's: it
// is set in the component's own engine and read from the engine of the running frame.
#include <cstddef>

#include "core/Engine.h"

namespace owl {

template <class T>
class InstanceSlot {
  public:
    [[nodiscard]] T* get() const noexcept {
        Engine* engine = Engine::current();
        return engine ? static_cast<T*>(engine->instanceOf(kind())) : nullptr;
    }
    operator T*() const noexcept { return get(); }  // NOLINT(google-explicit-constructor)
    T* operator->() const noexcept { return get(); }

    // Sets the value in `value`'s engine (null: clears it in the running frame's).
    const InstanceSlot& operator=(T* value) const {
        Engine* engine = value ? &value->engine() : Engine::current();
        if (engine) engine->setInstanceOf(kind(), value);
        return *this;
    }

    friend bool operator==(const InstanceSlot& a, T* b) noexcept { return a.get() == b; }
    friend bool operator==(const InstanceSlot& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const InstanceSlot& a, std::nullptr_t) noexcept {
        return a.get() == nullptr;
    }

  private:
    static std::size_t kind() noexcept {
        static const std::size_t id = Engine::newInstanceKind();
        return id;
    }
};

template <class T>
class InstanceOf {
  public:
    static constexpr InstanceSlot<T> instance{};
};

}  // namespace owl
