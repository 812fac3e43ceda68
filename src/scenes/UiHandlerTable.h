#pragma once
// Every handler a button or slider may name, in one table: the controller that carries it, the
// number it takes (if any) and the call. The UI file's check, the menu's binder and the driving
// scene's controls all read it, so a handler is named, checked and wired in one place.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace owl {

class GameplayManager;
class UIManager;

enum class UiController {
    Menu,    // built from assets/ui.json
    Driving  // built by the driving scene
};

struct UiHandler {
    std::string_view name;
    UiController controller;
    // The highest number the handler takes (from 0); below 0 when it takes none.
    int highestNumber;
    void (*onMenu)(UIManager&, std::optional<int>) = nullptr;
    // Null for controls whose use is read elsewhere (the pedals).
    void (*onDriving)(GameplayManager&) = nullptr;

    [[nodiscard]] bool takesNumber() const noexcept { return highestNumber >= 0; }
};

class UiHandlerTable {
  public:
    [[nodiscard]] static const std::vector<UiHandler>& all();
    // The handler of that name on that controller; null when it has none.
    [[nodiscard]] static const UiHandler* find(std::string_view name, UiController controller);
    // A menu control's call; the controls are built before the controller, so it is reached
    // when the control is used.
    [[nodiscard]] static std::function<void()> menuCall(std::string_view name,
                                                        std::optional<int> number);
    // A driving scene control's call on its controller; empty for the pedals.
    [[nodiscard]] static std::function<void()> drivingCall(std::string_view name,
                                                           GameplayManager& manager);
};

}  // namespace owl
