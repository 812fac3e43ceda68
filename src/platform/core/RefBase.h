#pragma once
// The untyped part of a reference (Ref): its target and the target's alive flag, and the
// bookkeeping that lets a template copy re-point references into the copied tree. Every
// reference copied while the engine copies a tree is recorded, so the engine re-points them
// afterwards without any list kept by hand.
#include <memory>
#include <vector>

#include "core/CloneMap.h"
#include "core/Referable.h"

namespace owl {

class RefBase {
  public:
    // Records the references copied on this thread while it lives (the engine's tree copy).
    class CopyRecorder {
      public:
        CopyRecorder() : outer_(recording_) { recording_ = &copied_; }
        CopyRecorder(const CopyRecorder&) = delete;
        CopyRecorder& operator=(const CopyRecorder&) = delete;
        ~CopyRecorder() { recording_ = outer_; }
        // Whether a tree is being copied on this thread.
        [[nodiscard]] static bool recording() noexcept { return recording_ != nullptr; }
        // Points each recorded reference whose target was copied at the copy.
        void repoint(const CloneMap& map) const;

      private:
        std::vector<RefBase*>* outer_;
        std::vector<RefBase*> copied_;
    };

  protected:
    RefBase() = default;
    explicit RefBase(Referable* target) { reset(target); }
    RefBase(const RefBase& other) : target_(other.target_), alive_(other.alive_) {
        if (recording_) recording_->push_back(this);
    }
    RefBase(RefBase&& other) noexcept = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) noexcept = default;
    ~RefBase() {
        if (recording_) std::erase(*recording_, this);
    }

    void reset(Referable* target) {
        target_ = target;
        if (target)
            alive_ = target->aliveFlag();
        else
            alive_.reset();
    }
    // The target while it lives, else null.
    [[nodiscard]] Referable* live() const noexcept { return alive_ && *alive_ ? target_ : nullptr; }

  private:
    static thread_local std::vector<RefBase*>* recording_;
    Referable* target_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace owl
