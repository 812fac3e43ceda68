#pragma once
// A UI slider. Changing its value, by the player or from code, fires its value-changed binding
// when the value actually changes.
#include <functional>

#include "core/Component.h"

namespace owl {

class Slider : public ComponentOf<Slider> {
  public:
    Slider(float minValue = 0.0f, float maxValue = 1.0f, float value = 1.0f)
        : min_(minValue), max_(maxValue), value_(value) {}
    [[nodiscard]] float value() const noexcept { return value_; }
    [[nodiscard]] float minValue() const noexcept { return min_; }
    [[nodiscard]] float maxValue() const noexcept { return max_; }
    // Clamped to the slider's range.
    void setValue(float value);
    void onValueChanged(std::function<void(float)> binding) { binding_ = std::move(binding); }

  private:
    float min_, max_, value_;
    std::function<void(float)> binding_;
};

}  // namespace owl
