#pragma once
// Which keyboard keys drive: each driving action and the keys that act for it, by the names the
// keyboard's keys go by ("W", "Up", "Space", "Left Shift"). The desktop reads its keys from here,
// so a player's own choice of keys drives the bus as the shipped ones do.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace owl {

enum class BoundAction {
    SteerLeft,
    SteerRight,
    Throttle,
    Brake,  // pulls back: brakes, then reverses from a standstill
    Handbrake,
    Horn,
    Pause,
    Respawn,
    Camera,  // switches between the chase view and the driver's seat
    Count
};

constexpr std::size_t kBoundActionCount = static_cast<std::size_t>(BoundAction::Count);
// An action takes at most this many keys.
constexpr std::size_t kKeysPerAction = 2;

struct KeyBindings {
    using Keys = std::array<std::vector<std::string>, kBoundActionCount>;
    Keys keys = shippedKeys();

    [[nodiscard]] const std::vector<std::string>& of(BoundAction action) const {
        return keys[static_cast<std::size_t>(action)];
    }
    [[nodiscard]] std::vector<std::string>& of(BoundAction action) {
        return keys[static_cast<std::size_t>(action)];
    }
    bool operator==(const KeyBindings&) const = default;

    // The shipped keys: arrows and WASD, Space, H, P and Escape, R, C.
    [[nodiscard]] static KeyBindings defaults() { return {}; }
    [[nodiscard]] static Keys shippedKeys();
    // The action's name in the settings file ("steerLeft", "throttle", ...).
    [[nodiscard]] static std::string_view actionName(BoundAction action);
    [[nodiscard]] static std::optional<BoundAction> actionNamed(std::string_view name);
    // The name as a player reads it on the settings page ("STEER LEFT").
    [[nodiscard]] static std::string_view actionCaption(BoundAction action);
    // Whether a key goes by that name: letters, digits, arrows, F1..F10, Space, Return, Tab,
    // Backspace, Escape, the shift, control and alt keys, and the keypad's digits.
    [[nodiscard]] static bool isKeyName(std::string_view name);
};

}  // namespace owl
