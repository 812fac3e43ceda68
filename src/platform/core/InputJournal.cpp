/*
 * Counts the live GameAtWork guards, which may nest, and passes input to the listener only while
 * that count is zero.
 */
#include "core/InputJournal.h"

#include "core/Engine.h"

namespace owl {

void InputJournal::heard(Input input, const Component* source, float value) const {
    if (atWork_ == 0 && listener_) listener_(input, source, value);
}

// The journal found here is kept, so the destructor lowers the same counter.
InputJournal::GameAtWork::GameAtWork(const Engine& engine) noexcept : journal_(of(engine)) {
    if (journal_) ++journal_->atWork_;
}

InputJournal::GameAtWork::~GameAtWork() {
    if (journal_) --journal_->atWork_;
}

InputJournal* InputJournal::of(const Engine& engine) noexcept {
    return engine.findService<InputJournal>();
}

}  // namespace owl
