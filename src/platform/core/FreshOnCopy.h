#pragma once
// A member that a copy of its component made by the engine (a template copy) starts afresh, as
// a newly made one: state made at run time (a physics handle, an ad object, a pending request)
// rather than data a template carries. It reads and writes as the value it wraps, and copies
// made elsewhere copy the value, so the component's copy stays the default one.
#include <type_traits>

#include "core/RefBase.h"

namespace owl {

template <class T>
class FreshOnCopy : public T {
  public:
    using T::T;
    using T::operator=;
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy& other) requires std::is_copy_constructible_v<T>
        : T(RefBase::CopyRecorder::recording() ? T() : static_cast<const T&>(other)) {}
    // A value that cannot be copied (an atomic flag) starts afresh in every copy.
    FreshOnCopy(const FreshOnCopy&) noexcept requires(!std::is_copy_constructible_v<T>) : T() {}
    FreshOnCopy& operator=(const FreshOnCopy&) = delete;
};

template <class T>
class FreshOnCopy<T*> {
  public:
    FreshOnCopy() = default;
    FreshOnCopy(T* pointer) noexcept : pointer_(pointer) {}  // NOLINT(google-explicit-constructor)
    FreshOnCopy(const FreshOnCopy& other) noexcept
        : pointer_(RefBase::CopyRecorder::recording() ? nullptr : other.pointer_) {}
    FreshOnCopy& operator=(const FreshOnCopy&) = delete;
    FreshOnCopy& operator=(T* pointer) noexcept {
        pointer_ = pointer;
        return *this;
    }
    operator T*() const noexcept { return pointer_; }  // NOLINT(google-explicit-constructor)
    T* operator->() const noexcept { return pointer_; }

  private:
    T* pointer_ = nullptr;
};

}  // namespace owl
