#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable random source.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    // A source whose draws are the same on every system for a seed: the ranges are drawn
    // with our own arithmetic rather than the standard library's distributions, which each
    // library may implement differently.
    static Random Portable(std::uint64_t seed) {
        Random r(seed);
        r.portable_ = true;
        return r;
    }
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [a, b); a when the range is empty.
    int Range(int a, int b);
    // Uniform real in [a, b].
    float Range(float a, float b);
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::uint64_t Below(std::uint64_t n);
    std::mt19937_64 gen_;
    bool portable_ = false;
};

}  // namespace engine
