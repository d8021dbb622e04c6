#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable random source.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [a, b); a when the range is empty.
    int Range(int a, int b);
    // Uniform real in [a, b].
    float Range(float a, float b);
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
