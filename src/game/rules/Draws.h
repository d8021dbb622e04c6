#pragma once

#include <cstdint>
#include <random>

namespace tessel::rules {

// A seeded source whose draws are the same on every system: the generator's output is fixed
// by the standard, and the ranges are our own arithmetic, not a library's distribution.
class Draws {
  public:
    explicit Draws(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [a, b); a when the range is empty.
    int Range(int a, int b);

  private:
    std::uint64_t Below(std::uint64_t n);
    std::mt19937_64 gen_;
};

}  // namespace tessel::rules
