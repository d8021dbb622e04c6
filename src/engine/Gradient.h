/*
 * A small value type holding colour and alpha keys in separate fixed arrays, filled through the
 * Add methods and read by Evaluate.
 */
#pragma once

#include <array>
#include <cstddef>

#include "engine/Math.h"

namespace engine {

// Colour and alpha keys over [0, 1]. Fixed capacity so copying one never allocates.
class Gradient {
  public:
    static constexpr std::size_t kMaxKeys = 8;
    struct ColorKey {
        float time = 0;
        float r = 1, g = 1, b = 1;
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
    };

    Gradient() = default;
    static Gradient Solid(Color c);

    // False when that track already holds kMaxKeys keys; the gradient is then unchanged.
    bool AddColorKey(float time, float r, float g, float b);
    bool AddAlphaKey(float time, float alpha);
    Color Evaluate(float t) const;

  private:
    std::array<ColorKey, kMaxKeys> colors_{};
    std::array<AlphaKey, kMaxKeys> alphas_{};
    // Only the entries below the count are in use.
    std::size_t colorCount_ = 0;
    std::size_t alphaCount_ = 0;
};

}  // namespace engine
