#pragma once
// While a tree is copied: each object and component of the original, and its copy.
#include <unordered_map>

#include "core/Referable.h"

namespace owl {

class CloneMap {
  public:
    void add(const Referable& original, Referable& copy) { copies_[&original] = &copy; }
    // The copy of `original`, or null when it lies outside the copied tree.
    [[nodiscard]] Referable* copyOf(const Referable* original) const {
        auto it = copies_.find(original);
        return it == copies_.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<const Referable*, Referable*> copies_;
};

}  // namespace owl
