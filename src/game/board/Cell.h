#pragma once

#include <string>

#include "engine/Math.h"

namespace tessel {

// A board cell: row R counted from the bottom, column C from the left.
class Cell {
  public:
    int R = 0;
    int C = 0;
    constexpr Cell() = default;
    constexpr Cell(int row, int col) : R(row), C(col) {}
    // A world point to the cell it lies in, truncated towards zero (y is the row, x the column).
    explicit Cell(engine::Vec2 point);

    bool operator==(const Cell&) const = default;

    // Chebyshev distance: the larger of the row and the column difference.
    static constexpr int FastDistance(const Cell& a, const Cell& b) {
        const int r = a.R > b.R ? a.R - b.R : b.R - a.R;
        const int c = a.C > b.C ? a.C - b.C : b.C - a.C;
        return r > c ? r : c;
    }
    // "(R,C)"
    std::string Print() const;
};

}  // namespace tessel
