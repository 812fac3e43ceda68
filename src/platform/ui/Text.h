#pragma once
// A UI text.
#include <string>

#include "core/Color.h"
#include "core/Component.h"

namespace owl {

class Text : public ComponentOf<Text> {
  public:
    explicit Text(std::string text = {}) : text_(std::move(text)) {}
    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    void setText(std::string text);
    // Layout hint for the renderer: the font size in reference pixels.
    float fontSize = 36.0f;
    // Layout hints for the renderer: the colour and where the lines sit in the text's rect.
    Color color{1, 1, 1, 1};
    enum class Align { Left, Center, Right } align = Align::Center;
    // Drawn only while set: a readout can go on changing out of the player's sight.
    bool shown = true;

  private:
    std::string text_;
};

}  // namespace owl
