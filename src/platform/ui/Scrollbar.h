#pragma once
// The scrollbar of a scrollable list: a value from 0 to 1.
#include "core/Component.h"

namespace owl {

class Scrollbar : public ComponentOf<Scrollbar> {
  public:
    [[nodiscard]] float value() const noexcept { return value_; }
    void setValue(float value);

  private:
    float value_ = 1.0f;
};

}  // namespace owl
