/*
 * Looks a shape up by an exact, case-sensitive search through a small table.
 */
#include "ui/Icon.h"

#include <array>
#include <utility>

namespace owl {

std::optional<Icon::Shape> Icon::shapeNamed(std::string_view name) noexcept {
    // The size must match the rows: a spare row would have an empty name and make an empty word
    // match Padlock.
    static constexpr std::array<std::pair<std::string_view, Shape>, 9> kNames{{
        {"padlock", Shape::Padlock},
        {"playVideo", Shape::PlayVideo},
        {"bus", Shape::Bus},
        {"star", Shape::Star},
        {"check", Shape::Check},
        {"rain", Shape::Rain},
        {"dry", Shape::Dry},
        {"crash", Shape::Crash},
        {"arrow", Shape::Arrow},
    }};
    for (const auto& [word, shape] : kNames)
        if (word == name) return shape;
    return std::nullopt;
}

}  // namespace owl
