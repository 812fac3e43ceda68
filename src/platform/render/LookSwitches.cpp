/*
 * Keeps the names from a comma list as the parts switched off, and reports a part as on when its
 * name is not among them.
 */
#include "render/LookSwitches.h"

#include <algorithm>
#include <cstdlib>

namespace owl {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Names are copied into strings, so the caller's text need not outlive the object.
LookSwitches::LookSwitches(std::string_view offList) {
    while (!offList.empty()) {
        const std::size_t comma = offList.find(',');
        const std::string_view name = trimmed(offList.substr(0, comma));
        if (!name.empty()) off_.emplace_back(name);
        if (comma == std::string_view::npos) break;
        offList.remove_prefix(comma + 1);
    }
}

LookSwitches LookSwitches::fromEnvironment() {
    const char* off = std::getenv("OWL_LOOK_OFF");
    // A string_view must not be built from a null pointer, hence the empty one when the variable
    // is unset.
    return LookSwitches(off ? std::string_view(off) : std::string_view());
}

// Matches exactly, case included; a misspelt entry switches nothing off.
bool LookSwitches::on(std::string_view name) const {
    return std::find(off_.begin(), off_.end(), name) == off_.end();
}

}  // namespace owl
