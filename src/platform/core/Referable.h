#pragma once
// What a reference (Ref) may point at: scene objects and components. Each keeps a shared flag,
// made the first time something refers to it, that reads false once it is freed, so references
// to it read as empty instead of dangling.
#include <memory>

namespace owl {

class Referable {
  public:
    Referable() = default;
    // A copy is a new target: references to the original do not see it.
    Referable(const Referable&) noexcept {}
    Referable& operator=(const Referable&) noexcept { return *this; }
    ~Referable() {
        if (alive_) *alive_ = false;
    }

    [[nodiscard]] const std::shared_ptr<bool>& aliveFlag() const {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

  private:
    mutable std::shared_ptr<bool> alive_;
};

}  // namespace owl
