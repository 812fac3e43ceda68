#pragma once
// Seedable uniform random numbers; the same seed gives the same run.
#include <cstdint>
#include <random>

namespace owl {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A uniform float in [0, 1).
    float unit();

  private:
    std::mt19937_64 engine_;
};

}  // namespace owl
