#include "core/Random.h"

namespace owl {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Done by hand rather than with a standard distribution, whose output differs between
    // library versions; runs must replay the same everywhere.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::unit() {
    return static_cast<float>(engine_() >> 40) / static_cast<float>(1 << 24);
}

}  // namespace owl
