/*
 * Holds the fixed tables behind the key bindings and the lookups over them. An action's enum value
 * is its index in both the name table and the shipped keys, so lookups by action are plain
 * indexing, while a lookup by name searches the table. Key names are checked by pattern for
 * letters, digits, function and keypad keys, and against a list for the rest.
 */
#include "physics/KeyBindings.h"

#include <algorithm>

namespace owl {

namespace {

struct ActionNames {
    std::string_view file, caption;
};

// Rows must stay in BoundAction's order: the index is cast to and from the enum.
constexpr std::array<ActionNames, kBoundActionCount> kNames = {{
    {"steerLeft", "STEER LEFT"},
    {"steerRight", "STEER RIGHT"},
    {"throttle", "THROTTLE"},
    {"brake", "BRAKE / REVERSE"},
    {"handbrake", "HANDBRAKE"},
    {"horn", "HORN"},
    {"pause", "PAUSE"},
    {"respawn", "RESPAWN"},
    {"camera", "CAMERA"},
}};

constexpr std::array<std::string_view, 22> kNamedKeys = {
    "Up",         "Down",      "Left",      "Right",      "Space",       "Return",
    "Tab",        "Backspace", "Escape",    "Left Shift", "Right Shift", "Left Ctrl",
    "Right Ctrl", "Left Alt",  "Right Alt", "Home",       "End",         "PageUp",
    "PageDown",   "Insert",    "Delete",    "CapsLock"};

}  // namespace

KeyBindings::Keys KeyBindings::shippedKeys() {
    // Also in BoundAction's order, with at most kKeysPerAction keys each.
    return {{{"Left", "A"},
             {"Right", "D"},
             {"Up", "W"},
             {"Down", "S"},
             {"Space"},
             {"H"},
             {"P", "Escape"},
             {"R"},
             {"C"}}};
}

std::string_view KeyBindings::actionName(BoundAction action) {
    return kNames[static_cast<std::size_t>(action)].file;
}

std::string_view KeyBindings::actionCaption(BoundAction action) {
    return kNames[static_cast<std::size_t>(action)].caption;
}

std::optional<BoundAction> KeyBindings::actionNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i].file == name) return static_cast<BoundAction>(i);
    return std::nullopt;
}

bool KeyBindings::isKeyName(std::string_view name) {
    // Settles every one-character name, so a lone "F" is the letter; lower case is refused.
    if (name.size() == 1)
        return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const std::string_view digits = name.substr(1);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // "F10" gives 1 * 10 + 0 = 10 and passes; "F11" gives 11 and fails, as does "F05" for its
        // leading zero.
        const int n =
            digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + digits[1] - '0';
        return digits[0] != '0' && n >= 1 && n <= 10;
    }
    if (name.size() == 8 && name.starts_with("Keypad ") && name[7] >= '0' && name[7] <= '9')
        return true;
    return std::find(kNamedKeys.begin(), kNamedKeys.end(), name) != kNamedKeys.end();
}

}  // namespace owl
