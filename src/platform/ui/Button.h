#pragma once
// A UI button: an interactable flag and a click binding that calls one named game handler
// (with a number for handlers that take one, such as a level button's index).
#include <functional>
#include <optional>
#include <string>

#include "core/Component.h"

namespace owl {

class Button final : public ComponentOf<Button> {
  public:
    Button() = default;
    Button(std::string handler, std::function<void()> onClick,
           std::optional<int> argument = std::nullopt)
        : handler_(std::move(handler)), argument_(argument), onClick_(std::move(onClick)) {}

    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void setInteractable(bool interactable);
    [[nodiscard]] const std::string& handler() const noexcept { return handler_; }
    [[nodiscard]] const std::optional<int>& argument() const noexcept { return argument_; }
    void bind(std::string handler, std::function<void()> onClick,
              std::optional<int> argument = std::nullopt);
    // A press from the player: calls the binding when the button is interactable and active.
    bool press();
    // Optional second binding for buttons held down (the horn): fired on release.
    void onRelease(std::function<void()> binding) { onRelease_ = std::move(binding); }
    void release();
    // A held button (the horn) acts on press and release; others act on a click.
    [[nodiscard]] bool held() const noexcept { return static_cast<bool>(onRelease_); }

  private:
    bool interactable_ = true;
    std::string handler_;
    std::optional<int> argument_;
    std::function<void()> onClick_;
    std::function<void()> onRelease_;
};

}  // namespace owl
