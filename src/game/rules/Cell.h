#pragma once

namespace tessel::rules {

// A board cell: rows counted from the bottom (row 0), columns from the left (column 0).
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

// What an empty cell holds; a block holds its palette colour, 0 to kPaletteSize - 1.
inline constexpr int kEmpty = -1;
inline constexpr int kPaletteSize = 9;

// The board of the main scene.
inline constexpr int kBoardRows = 8;
inline constexpr int kBoardCols = 8;

}  // namespace tessel::rules
