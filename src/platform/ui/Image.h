#pragma once
// A UI image: a colour (with alpha) and a fill fraction for bars.
#include "core/Color.h"
#include "core/Component.h"

namespace owl {

class Image : public ComponentOf<Image> {
  public:
    explicit Image(Color color = {}) : color_(color) {}
    [[nodiscard]] const Color& color() const noexcept { return color_; }
    void setColor(const Color& color);
    // 0..1; how much of a filled image shows.
    [[nodiscard]] float fillAmount() const noexcept { return fill_; }
    void setFillAmount(float fill);

  private:
    Color color_;
    float fill_ = 1.0f;
};

}  // namespace owl
