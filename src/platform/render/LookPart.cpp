/*
 * Translates between the text names of look parts and their bits, and stamps a part onto a tree of
 * scene objects. parseLookOff() and lookPartNames() both read kNames, so a name that is accepted
 * is also one that is listed. The marks set by markLookPart() are what a renderer compares with
 * the parsed bits.
 */
#include "render/LookPart.h"

#include <array>
#include <utility>

#include "core/SceneObject.h"
#include "render/BlobShadow.h"
#include "render/LightSource.h"
#include "render/MeshShape.h"

namespace owl {

namespace {

// Base has no row, so no list can switch it off. The array size must match the rows: a spare one
// would hold an empty name, and lookPartNames() would end in a stray comma.
constexpr std::array<std::pair<std::string_view, LookPart>, 13> kNames{{
    {"shadows", LookPart::Shadows},
    {"furniture", LookPart::Furniture},
    {"carlights", LookPart::CarLights},
    {"buslights", LookPart::BusLights},
    {"people", LookPart::People},
    {"cars", LookPart::Cars},
    {"sky", LookPart::Sky},
    {"display", LookPart::Display},
    {"baked", LookPart::BakedCity},
    {"reflections", LookPart::Reflections},
    {"splashes", LookPart::Splashes},
    {"sparks", LookPart::Sparks},
    {"spray", LookPart::Spray},
}};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Empty entries are skipped and names must match exactly, case included: " cars,,fog" sets the
// Cars bit and reports "fog" as unknown.
LookSwitches parseLookOff(std::string_view list) {
    LookSwitches switches;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        // `name` still views the caller's text, so moving `list` on does not disturb it; without a
        // comma this was the last entry and the loop ends.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty()) continue;
        bool known = false;
        for (const auto& [text, part] : kNames)
            if (name == text) {
                switches.off |= lookBit(part);
                known = true;
            }
        if (!known) switches.unknown.emplace_back(name);
    }
    return switches;
}

std::string lookPartNames() {
    std::string names;
    for (const auto& [text, part] : kNames) {
        if (!names.empty()) names += ',';
        names += text;
    }
    return names;
}

// Overwrites earlier marks in the whole subtree, so mark an outer tree before giving an inner one
// a different part. Objects and components added afterwards are not marked.
void markLookPart(SceneObject& root, LookPart part) {
    for (const auto& c : root.components()) {
        if (c->is<MeshShape>())
            static_cast<MeshShape&>(*c).lookPart = part;
        else if (c->is<LightSource>())
            static_cast<LightSource&>(*c).lookPart = part;
        else if (c->is<BlobShadow>())
            static_cast<BlobShadow&>(*c).lookPart = part;
    }
    for (const auto& child : root.children()) markLookPart(*child, part);
}

}  // namespace owl
