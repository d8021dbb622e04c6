#pragma once

#include <string>

#include "engine/Math.h"

namespace tessel {

// A board cell: row R counted from the bottom, column C from the left.
class Vec2 {
  public:
    int R = 0;
    int C = 0;
    // The last row and column differences FastDistance measured.
    static inline int r = 0;
    static inline int c = 0;

    Vec2() = default;
    Vec2(int row, int col) : R(row), C(col) {}
    // A world point to the cell it lies in, truncated towards zero (y is the row, x the column).
    explicit Vec2(engine::Vec2 point);

    bool operator==(const Vec2&) const = default;

    // Chebyshev distance; leaves the row and column differences in r and c.
    static int FastDistance(const Vec2& a, const Vec2& b);
    // "(R,C)"
    std::string Print() const;
};

}  // namespace tessel
