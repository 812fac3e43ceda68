/*
 * Builds the hint line by looking up the keys bound to each action and joining them with fixed
 * labels.
 */
#include "scenes/KeyHints.h"

#include <algorithm>
#include <cctype>

namespace owl {

namespace {

// A letter key reads best in a hint line, so it is named before an arrow bound beside it.
std::string hintKey(const KeyBindings& bindings, BoundAction action) {
    const std::vector<std::string>& keys = bindings.of(action);
    // Returning here also keeps front() below from being called on an empty list.
    if (keys.empty()) return "-";
    // A "letter" is a name of one character: with "up" and "w" bound, "w" is found and shown as
    // "W". If there is none, the first bound key is used.
    const auto letter =
        std::find_if(keys.begin(), keys.end(), [](const std::string& k) { return k.size() == 1; });
    std::string name = letter != keys.end() ? *letter : keys.front();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

std::string keyHintsText(const KeyBindings& bindings) {
    const auto key = [&](BoundAction action) { return hintKey(bindings, action); };
    return key(BoundAction::Throttle) + " / " + key(BoundAction::Brake) + "  GAS, BRAKE     " +
           key(BoundAction::SteerLeft) + " / " + key(BoundAction::SteerRight) + "  STEER     " +
           key(BoundAction::Handbrake) + "  BRAKE     " + key(BoundAction::Horn) + "  HORN     " +
           key(BoundAction::Pause) + "  PAUSE     " + key(BoundAction::Respawn) + "  RESET     " +
           key(BoundAction::Camera) + "  VIEW     PAD  STICK, TRIGGERS, A";
}

}  // namespace owl
