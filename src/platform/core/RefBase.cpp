/*
 * Points copied references at the copies; a reference whose target is freed or was not copied
 * stays unchanged.
 */
#include "core/RefBase.h"

namespace owl {

thread_local std::vector<RefBase*>* RefBase::recording_ = nullptr;

void RefBase::CopyRecorder::repoint(const CloneMap& map) const {
    for (RefBase* ref : copied_)
        if (Referable* target = ref->live())
            if (Referable* copy = map.copyOf(target)) ref->reset(copy);
}

}  // namespace owl
